// The Windows backend on the system's own calls: wide-character paths, the
// ANSI code page, file attributes, replacing, directory creation and the
// debugger output channel.

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#undef ReplaceFile

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Linkplan/node_lock.h"
#include "codepage_1252.h"
#include "env.h"
#include "testing/temp_node.h"

namespace Linkplan {
namespace {

namespace fs = std::filesystem;
namespace env = detail::env;
using detail::ByteBuffer;
using testing::TempNode;

// Goes through u8string because path::string() on Windows converts to the ANSI code page, which
// cannot hold every file name. The copy into std::string turns char8_t into char and keeps the
// bytes.
std::string Utf8(const fs::path& path) {
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

// Binary mode keeps "\r\n" as two bytes; text mode would fold it into "\n" and the comparisons
// would miss a changed line end. A file that cannot be opened reads as an empty string.
std::string Slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The iterator's order is unspecified, so the result is compared here only with lists of a single
// name.
std::vector<std::string> Names(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.push_back(Utf8(entry.path().filename()));
    return names;
}

TEST(Win32Paths, NodeNameWithNonAsciiLettersIsWrittenAndReadUnderItsUtf16Name) {
    // "Knoten-Müller-Ωμέγα-€": Latin-1, Greek beyond the ANSI code page, and
    // a character of the code page's upper half.
    const std::u8string name = u8"Knoten-M\u00fcller-\u03a9\u03bc\u03ad\u03b3\u03b1-\u20ac";
    TempNode node(std::string(name.begin(), name.end()));
    node.cfg.fnCheck_Parameter({"driver:a;dhcp:1;ipv4:10.1.2.3;netmask:255.0.0.0"});
    ASSERT_TRUE(node.Write());

    // The expected path is built from the char8_t name, which std::filesystem turns into UTF-16
    // itself. It therefore does not depend on the conversion under test: a name written through
    // the ANSI code page would not be found here.
    const fs::path etc = node.root() / fs::path(name) / "etc";
    ASSERT_TRUE(fs::is_regular_file(etc / "netload.cfg"));
    EXPECT_TRUE(fs::is_regular_file(etc / "a.dhc"));

    // A second configuration object does the reading, so the values checked below come from the
    // files and not from what node.cfg still holds in memory.
    NetCfg fresh;
    fresh.INtimeCfgPath(node.cfg.INtimeCfgPath());
    ASSERT_TRUE(fresh.fnRead_Net7Cfg(node.node()));
    ASSERT_EQ(fresh.liaEth->size(), 1u);
    EXPECT_EQ(fresh.liaEth->front()->strDriver, "a");
    EXPECT_EQ(fresh.liaEth->front()->IPs.at(0)->IP4(), "10.1.2.3");
}

TEST(Win32Paths, MissingFileIsReportedWithThePathAsComposed) {
    TempNode node;
    ByteBuffer bytes;
    const std::string path = Utf8(node.root()) + "\\absent\\netload.cfg";
    const env::IoStatus status = env::ReadFile(path, bytes);
    EXPECT_FALSE(status.ok());
    // rfind with position 0 can match only at the start, so this is a "starts with" test. The text
    // after the colon is the system's message and is left open.
    EXPECT_EQ(status.description.rfind(path + ": ", 0), 0u) << status.description;
    EXPECT_EQ(env::NativePath(path), path);
}

// The tests' expectations of the bytes are those of Windows-1252, which is
// what Wine and a western Windows set up.
class Win32CodePage : public ::testing::Test {
  protected:
    void SetUp() override {
        // A skip in SetUp also keeps the test's body from running.
        if (::GetACP() != 1252)
            GTEST_SKIP() << "the ANSI code page is " << ::GetACP() << ", not 1252";
    }
};

TEST_F(Win32CodePage, SystemConversionAgreesWithTheBuiltInTableForEveryByte) {
    std::string all;
    // The counter is an int so that it can reach 256 and end the loop; the string holds the 255
    // bytes from 0x01 to 0xFF.
    for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
    const std::string utf8 = env::AnsiToUtf8(all);
    EXPECT_EQ(utf8, detail::Cp1252ToUtf8(all));
    // The way back must be lossless too, including the five bytes to which Windows-1252 assigns no
    // character, such as 0x81.
    EXPECT_EQ(env::Utf8ToAnsi(utf8), all);
}

TEST_F(Win32CodePage, WhatTheCodePageCannotHoldBecomesAQuestionMark) {
    // "€uro, Ωmega, 中, 😀": the Greek letter has a look-alike ("O") that a
    // best-fit conversion would take; the system turns a character outside the
    // BMP into one "?" per UTF-16 unit.
    EXPECT_EQ(env::Utf8ToAnsi("\xE2\x82\xAC"
                              "uro \xCE\xA9mega \xE4\xB8\xAD \xF0\x9F\x98\x80"),
              "\x80uro ?mega ? ??");
    // WideCharToMultiByte fails on a length of 0, so empty text has to leave Utf8ToAnsi before
    // that call.
    EXPECT_EQ(env::Utf8ToAnsi(""), "");
    EXPECT_EQ(env::AnsiToUtf8(""), "");
}

// Replaces the file at path through the directory that holds it, as a write
// does.
env::IoStatus Replace(const std::string& path, std::string_view bytes) {
    // The separator stays with the directory: "C:\t\netload.cfg" has its last one at 4 and splits
    // into "C:\t\" and "netload.cfg". The path must contain a separator; without one, npos + 1
    // wraps to 0 and the directory part is empty.
    const std::size_t cut = path.find_last_of("\\/");
    env::Directory dir;
    if (auto status = dir.Open(path.substr(0, cut + 1)); !status.ok()) return status;
    return dir.ReplaceFile(path.substr(cut + 1), bytes);
}

// GoogleTest builds a new fixture for each test, so each has its own TempNode. The file lies
// directly in the node's root, where a leftover temporary file would show up in Names(Dir()).
class Win32Replace : public ::testing::Test {
  protected:
    fs::path Dir() const { return node_.root(); }
    fs::path File() const { return node_.root() / "netload.cfg"; }
    std::string Path() const { return Utf8(File()); }

    // The stream is a temporary and closes at the end of the statement. An open handle left here
    // could make the later rename fail.
    void Put(const std::string& bytes) const { std::ofstream(File(), std::ios::binary) << bytes; }

    DWORD Attributes() const { return ::GetFileAttributesW(File().c_str()); }

  private:
    TempNode node_;
};

TEST_F(Win32Replace, ReplacesTheContentKeepsHiddenAndArchiveAndLeavesNoTemporaryFile) {
    Put("old\r\n");
    ASSERT_TRUE(
        ::SetFileAttributesW(File().c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));
    const env::IoStatus status = Replace(Path(), "new\r\n");
    ASSERT_TRUE(status.ok()) << status.description;
    EXPECT_EQ(Slurp(File()), "new\r\n");
    // ReplaceFile creates the temporary file with the old file's bits, and the rename carries them
    // over. The mask leaves out other attributes that the file system may set.
    EXPECT_EQ(Attributes() & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE),
              static_cast<DWORD>(FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));
    EXPECT_EQ(Names(Dir()), std::vector<std::string>{"netload.cfg"});
}

TEST_F(Win32Replace, CreatesAMissingFile) {
    const std::string bytes(200000, 'x');  // more than one write chunk of the reader
    ASSERT_TRUE(Replace(Path(), bytes).ok());
    ByteBuffer back;
    // The buffer starts at 200001 bytes, one more than the file. Three reads of 65536 and one of
    // 3392 fill 200000, and a fifth returns 0 and ends the loop without growing the buffer.
    ASSERT_TRUE(env::ReadFile(Path(), back).ok());
    EXPECT_EQ(back.view(), bytes);
}

TEST_F(Win32Replace, ReadOnlyAttributeRefusesAndKeepsTheFile) {
    Put("old\r\n");
    ASSERT_TRUE(::SetFileAttributesW(File().c_str(), FILE_ATTRIBUTE_READONLY));
    // The refusal comes from the attribute check, before a temporary file is created.
    const env::IoStatus status = Replace(Path(), "new\r\n");
    EXPECT_EQ(status.code, env::IoStatus::Code::kFailed);
    EXPECT_EQ(status.description.rfind(Path() + ": ", 0), 0u) << status.description;
    ::SetFileAttributesW(File().c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(Slurp(File()), "old\r\n");
    EXPECT_EQ(Names(Dir()), std::vector<std::string>{"netload.cfg"});
}

TEST_F(Win32Replace, FileHeldOpenWithoutDeleteSharingKeepsItsContentAndNoTemporaryFile) {
    Put("old\r\n");
    // Sharing for reading only denies the delete access that replacing the target needs. Unlike
    // the read-only case, this fails at the last step, MoveFileExW, when the temporary file is
    // already written and has to be deleted again.
    const HANDLE held = ::CreateFileW(File().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const env::IoStatus status = Replace(Path(), "new\r\n");
    ::CloseHandle(held);
    EXPECT_EQ(status.code, env::IoStatus::Code::kFailed);
    EXPECT_EQ(Slurp(File()), "old\r\n");
    EXPECT_EQ(Names(Dir()), std::vector<std::string>{"netload.cfg"});
}

TEST_F(Win32Replace, MissingDirectoryIsToldApart) {
    // The status is that of Directory::Open, which Replace hands on before ReplaceFile is reached.
    const env::IoStatus status = Replace(Utf8(Dir()) + "\\no\\etc\\netload.cfg", "x");
    EXPECT_EQ(status.code, env::IoStatus::Code::kMissing) << status.description;
}

TEST(Win32Directories, CreatesEveryMissingLevelAndAcceptsExistingOnes) {
    TempNode node;
    const std::string base = Utf8(node.root());
    // The first path creates three levels, the second finds them all present and ends in a
    // separator, and the third mixes in forward slashes and adds "d" below the existing "a".
    for (const std::string& path : {base + "\\a\\b\\c", base + "\\a\\b\\c\\", base + "/a/d"}) {
        const env::IoStatus status = env::CreateDirectories(path);
        EXPECT_TRUE(status.ok()) << path << ": " << status.description;
    }
    EXPECT_TRUE(fs::is_directory(node.root() / "a" / "b" / "c"));
    EXPECT_TRUE(fs::is_directory(node.root() / "a" / "d"));
}

TEST(Win32Directories, FileInTheWayFailsNamingTheLevel) {
    TempNode node;
    std::ofstream(node.root() / "a") << "a file";
    const std::string base = Utf8(node.root());
    const env::IoStatus status = env::CreateDirectories(base + "\\a\\b");
    EXPECT_EQ(status.code, env::IoStatus::Code::kFailed);
    // CreateDirectories stops at the first level that is neither created nor a directory, so the
    // description names "a" and not the whole path asked for.
    EXPECT_EQ(status.description.rfind(base + "\\a: ", 0), 0u) << status.description;
}

// Without a debugger attached, OutputDebugString raises a first-chance
// exception with the text; a vectored handler takes it and lets the caller
// go on.
class DebugChannel {
  public:
    DebugChannel() : handler_(::AddVectoredExceptionHandler(1, &DebugChannel::Take)) {}
    DebugChannel(const DebugChannel&) = delete;
    DebugChannel& operator=(const DebugChannel&) = delete;
    ~DebugChannel() { ::RemoveVectoredExceptionHandler(handler_); }

    // The lines are static because the handler is a plain function that receives no object. They
    // outlive a DebugChannel and are not cleared between two of them.
    static std::vector<std::wstring>& Wide() {
        static std::vector<std::wstring> lines;
        return lines;
    }
    static std::vector<std::string>& Narrow() {
        static std::vector<std::string> lines;
        return lines;
    }

  private:
    static LONG CALLBACK Take(EXCEPTION_POINTERS* info) {
        const EXCEPTION_RECORD& record = *info->ExceptionRecord;
        // The length and the text pointer are parameters 0 and 1; a record with fewer belongs to
        // some other exception and goes on to the next handler.
        if (record.NumberParameters < 2) return EXCEPTION_CONTINUE_SEARCH;
        const auto length = static_cast<std::size_t>(record.ExceptionInformation[0]);
        if (record.ExceptionCode == DBG_PRINTEXCEPTION_WIDE_C) {
            const auto* text = reinterpret_cast<const wchar_t*>(record.ExceptionInformation[1]);
            // The length counts the terminator: "abc" arrives as 4 and is stored with 3
            // characters. The test for 0 keeps the subtraction from wrapping round.
            Wide().emplace_back(text, length > 0 ? length - 1 : 0);
            return EXCEPTION_CONTINUE_EXECUTION;
        }
        if (record.ExceptionCode == DBG_PRINTEXCEPTION_C) {
            const auto* text = reinterpret_cast<const char*>(record.ExceptionInformation[1]);
            Narrow().emplace_back(text, length > 0 ? length - 1 : 0);
            return EXCEPTION_CONTINUE_EXECUTION;
        }
        return EXCEPTION_CONTINUE_SEARCH;
    }

    PVOID handler_;
};

// Another process that merely opens the lock file, as a reader or an editor
// does, does not block the node's writers; a live temporary of a write, held
// open without sharing, is not removed by taking the lock.
TEST(Win32Lock, AnOpenOfTheLockFileBlocksNoWriterAndALiveTemporaryStays) {
    TempNode node;
    node.Put(".linkplan.lock", "");
    HANDLE reader = ::CreateFileW((node.etc() / ".linkplan.lock").wstring().c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    HANDLE live =
        ::CreateFileW((node.etc() / ".linkplan-0123456789.tmp").wstring().c_str(), GENERIC_WRITE, 0,
                      nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(live, INVALID_HANDLE_VALUE);
    bool locked = false;
    try {
        const NodeLock lock(node.cfg, node.node(), std::chrono::milliseconds(0));
        locked = true;
    } catch (const NodeLockError& e) {
        ADD_FAILURE() << e.what();
    }
    ::CloseHandle(reader);
    EXPECT_TRUE(locked);
    EXPECT_TRUE(node.Has(".linkplan-0123456789.tmp"));
    EXPECT_TRUE(node.debug.empty()) << node.debug[0];
    // Closed and just written, it may be about to be moved: it stays. Written
    // an hour ago, it is a dead write's and goes.
    ::CloseHandle(live);
    { const NodeLock lock(node.cfg, node.node()); }
    EXPECT_TRUE(node.Has(".linkplan-0123456789.tmp"));
    fs::last_write_time(node.etc() / ".linkplan-0123456789.tmp",
                        fs::file_time_type::clock::now() - std::chrono::hours(1));
    { const NodeLock lock(node.cfg, node.node()); }
    EXPECT_FALSE(node.Has(".linkplan-0123456789.tmp"));
}

TEST(Win32System, DebugLinesGoToTheDebuggerChannelWithoutAHostSink) {
    // The handler has to be in place before the read below, which sends its line during the call.
    DebugChannel channel;
    NetCfg cfg;
    TempNode node;
    cfg.INtimeCfgPath(node.cfg.INtimeCfgPath());
    EXPECT_FALSE(cfg.fnRead_Net7Cfg("Knoten-\xC3\xBC"));  // no such node: one line
    // The same letter takes three forms here: C3 BC in the UTF-8 argument, U+00FC in a wide line
    // and the single byte FC in a narrow one.
    const std::wstring expected = L"Knoten-\u00fc\\etc\\netload.cfg: ";
    bool seen = false;
    for (const auto& line : DebugChannel::Wide()) seen |= line.find(expected) != std::wstring::npos;
    // Wine passes the text on only in the ANSI code page, here 1252.
    for (const auto& line : DebugChannel::Narrow()) {
        seen |= ::GetACP() == 1252 && line.find("Knoten-\xFC\\etc") != std::string::npos;
    }
    EXPECT_TRUE(seen) << DebugChannel::Wide().size() << " wide and "
                      << DebugChannel::Narrow().size() << " narrow lines";
}

TEST(Win32System, NamesComeFromTheSystem) {
    // Wine and Windows both put the names into the environment as well.
    EXPECT_EQ(env::ComputerName(), env::GetVariable("COMPUTERNAME").value_or("?"));
    // An unset variable becomes "?", which no user name can contain, so it fails the comparison.
    EXPECT_EQ(env::UserName(), env::GetVariable("USERNAME").value_or("?"));
    // Without this, a failed lookup, which gives an empty string, could pass against an empty
    // variable.
    EXPECT_FALSE(env::ComputerName().empty());
}

TEST(Win32System, VariablesAreReadAsUtf8) {
    // The omega is not in Windows-1252, so a lookup through that code page would lose it.
    ASSERT_TRUE(::SetEnvironmentVariableW(L"LINKPLAN_TEST_VALUE", L"M\u00fcller-\u03a9"));
    EXPECT_EQ(env::GetVariable("LINKPLAN_TEST_VALUE"), "M\xC3\xBCller-\xCE\xA9");
    // An empty value and a missing variable both make the system call return 0. GetVariable tells
    // them apart by the last error, which it clears before each call.
    ASSERT_TRUE(::SetEnvironmentVariableW(L"LINKPLAN_TEST_VALUE", L""));
    EXPECT_EQ(env::GetVariable("LINKPLAN_TEST_VALUE"), "");
    // A null value deletes the variable, which also leaves the environment without it after the
    // test.
    ASSERT_TRUE(::SetEnvironmentVariableW(L"LINKPLAN_TEST_VALUE", nullptr));
    EXPECT_EQ(env::GetVariable("LINKPLAN_TEST_VALUE"), std::nullopt);
}

}  // namespace
}  // namespace Linkplan
