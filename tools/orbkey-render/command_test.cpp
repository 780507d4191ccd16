#include "command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace OrbKeyRender {
namespace {

struct Result {
    int status;
    std::string out;
    std::string err;
};

// Each call has fresh streams, so a Result holds the output of one command only.
Result Render(const std::vector<std::string_view>& args) {
    std::ostringstream out;
    std::ostringstream err;
    const int status = RunCommand(args, out, err);
    return {status, out.str(), err.str()};
}

// A directory of the test's own, removed afterwards.
class TempDir : public ::testing::Test {
  protected:
    std::filesystem::path dir;
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test's name and the process number keep tests that run at the same time out of each
        // other's directories.
        dir = std::filesystem::temp_directory_path() /
              ("orbkey-render-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
};

// All zeros stands for a file that is missing or not a PNG, so the size checks fail on it without
// a separate error.
struct PngHeader {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    int depth = 0;
    int colourType = 0;
};

std::uint32_t BigEndian(const std::string& s, std::size_t at) {
    // Going through unsigned char matters where char is signed: a byte of 0x80 or more would
    // otherwise be sign-extended and fill the higher bits with ones.
    return (static_cast<std::uint32_t>(static_cast<unsigned char>(s[at])) << 24) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 1])) << 16) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 2])) << 8) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 3]));
}

PngHeader ReadHeader(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    // 26 bytes reach just past the last field read, at index 25. The signature takes 8 bytes, then
    // come the chunk's length and type at 8 and 12, and its data from 16: width, height at 20,
    // depth and colour type.
    if (bytes.size() < 26 || bytes.compare(1, 3, "PNG") != 0 || bytes.compare(12, 4, "IHDR") != 0)
        return {};
    return {BigEndian(bytes, 16), BigEndian(bytes, 20), bytes[24], bytes[25]};
}

TEST(RunCommand, GeometryOfTheDefaultControl) {
    const Result r = Render({"--geometry"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out,
              "BaseRect 3,3,44,44\n"
              "OutsideCircleRect 5,5,40,40\n"
              "FocusRect 7,7,36,36\n"
              "RightArrow 20,12 20,37 37,24\n");
}

TEST(RunCommand, GeometryListsTheFieldsOfTheSelectedIcon) {
    // The rectangles lie 3, 5 and 7 pixels inside the control on each side, so a width of 60 gives
    // 54, 50 and 46.
    EXPECT_EQ(Render({"--size", "60x60", "--icon", "3", "--geometry"}).out,
              "BaseRect 3,3,54,54\n"
              "OutsideCircleRect 5,5,50,50\n"
              "FocusRect 7,7,46,46\n"
              "Note 20,20 42,20 42,42 20,42\n"
              "Cover 30,20 35,20 35,30 30,30\n"
              "Seal 24,32 38,32 38,40 24,40\n"
              "Cover2 25,20 35,20 35,30 25,30\n");
    // The width of 6.9 appears as 6 in rctCircle: the fraction is cut off, not rounded.
    EXPECT_EQ(Render({"--icon", "5", "--icon-width", "6.9", "--geometry"}).out,
              "BaseRect 3,3,44,44\n"
              "OutsideCircleRect 5,5,40,40\n"
              "FocusRect 7,7,36,36\n"
              "Point2Start 25,22\n"
              "Point2End 25,40\n"
              "rctCircle 21,10,6,6\n");
    const Result none = Render({"--icon", "6", "--geometry"});
    EXPECT_EQ(none.out.find("RightArrow"), std::string::npos);
    const Result four = Render({"--icon", "4", "--geometry"});
    EXPECT_NE(four.out.find("Point4End 33,32\n"), std::string::npos);
}

TEST(RunCommand, BadArgumentsGiveUsage) {
    // A colour name that does not exist must be named in the message, and the valid --geometry
    // after it must print nothing.
    const Result r = Render({"--color", "RingColor=FF000000", "--geometry"});
    EXPECT_EQ(r.status, kExitUsage);
    EXPECT_TRUE(r.out.empty());
    EXPECT_NE(r.err.find("'RingColor'"), std::string::npos);
    EXPECT_NE(r.err.find("usage: orbkey-render"), std::string::npos);
}

TEST(RunCommand, ControlCharactersOfArgumentsAreShownEscaped) {
    for (const auto& args : std::vector<std::vector<std::string_view>>{
             {"--color", "Ring\x1b[31mColor=FF000000", "--geometry"},
             {"--size", "\2332J", "--geometry"},
             {"--out", "/nonexistent/\x1b[2J.png"}}) {
        const Result r = Render(args);
        EXPECT_NE(r.status, 0);
        EXPECT_EQ(r.err.find('\x1b'), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find('\x9b'), std::string::npos) << r.err;
        EXPECT_TRUE(r.err.find("\\x1B[") != std::string::npos ||
                    r.err.find("\\x9B2J") != std::string::npos)
            << r.err;
    }
}

TEST(RunCommand, HelpAndVersion) {
    const Result help = Render({"--geometry", "--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("usage: orbkey-render"), std::string::npos);
    EXPECT_NE(help.out.find("2 memory ran out"), std::string::npos);
    const Result version = Render({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "orbkey-render " HOSTKIT_VERSION "\n");
}

TEST_F(TempDir, OutWritesAnRgbaPngOfTheControlsSize) {
    const auto file = dir / "key.png";
    const std::string path = file.string();
    // Unequal sides would show up a width and height that were swapped.
    const Result r =
        Render({"--size", "75x23", "--pressed", "--color", "InsideColor=FF00AA00", "--out", path});
    EXPECT_EQ(r.status, 0) << r.err;
    const PngHeader h = ReadHeader(file);
    EXPECT_EQ(h.width, 75u);
    EXPECT_EQ(h.height, 23u);
    EXPECT_EQ(h.depth, 8);
    EXPECT_EQ(h.colourType, 6);  // RGBA
}

TEST_F(TempDir, GalleryIsOneSheet) {
    const auto file = dir / "gallery.png";
    const std::string path = file.string();
    EXPECT_EQ(Render({"--gallery", path}).status, 0);
    const PngHeader h = ReadHeader(file);
    // Only lower bounds, seven by five fields of 50 pixels, so that the sheet's spacing can change
    // without breaking the test.
    EXPECT_GT(h.width, 7u * 50u);
    EXPECT_GT(h.height, 5u * 50u);
}

TEST_F(TempDir, UnwritablePathFails) {
    const std::string path = (dir / "missing" / "key.png").string();
    const Result r = Render({"--out", path});
    EXPECT_EQ(r.status, kExitCannotWrite);
    // With the system's reason where the platform's PNG writer leaves one.
    EXPECT_EQ(r.err.rfind("orbkey-render: cannot write " + path, 0), 0u) << r.err;
    EXPECT_EQ(r.err.find("out of memory"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace OrbKeyRender
