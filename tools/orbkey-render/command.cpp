#include "command.h"

#include <cerrno>
#include <cstring>
#include <new>
#include <string>
#include <variant>

#include "Quillon/Platform/headless_host.h"
#include "Quillon/Platform/image.h"
#include "options.h"
#include "render.h"
#include "shown.h"
#include "version.h"

namespace OrbKeyRender {
namespace {

constexpr const char* kOutOfMemory = "orbkey-render: out of memory\n";

int Write(const Quillon::Platform::ArgbImage& image, const std::string& path, std::ostream& err) {
    // Painting makes no image only when memory runs short: the control
    // swallows the failures of its steps.
    if (image.Width <= 0 || image.Height <= 0 ||
        image.Pixels.size() != static_cast<std::size_t>(image.Width) * image.Height) {
        err << kOutOfMemory;
        return kExitOutOfMemory;
    }
    errno = 0;
    if (Quillon::Platform::WritePng(image, path)) return 0;
    const int reason = errno;
    if (reason == ENOMEM) {
        err << kOutOfMemory;
        return kExitOutOfMemory;
    }
    err << "orbkey-render: cannot write " << Tools::Shown(path)
        << (reason != 0 ? std::string(": ") + std::strerror(reason) : std::string()) << "\n";
    return kExitCannotWrite;
}

int Run(const std::vector<std::string_view>& args, std::ostream& out, std::ostream& err) {
    auto parsed = ParseArguments(args);
    if (const auto* error = std::get_if<std::string>(&parsed)) {
        err << "orbkey-render: " << Tools::Shown(*error) << "\n" << kUsage;
        return kExitUsage;
    }
    const Options& options = std::get<Options>(parsed);
    if (options.mode == Mode::Help) {
        out << kUsage << kHelp;
        return 0;
    }
    if (options.mode == Mode::Version) {
        out << Tools::VersionLine("orbkey-render");
        return 0;
    }
    if (options.mode == Mode::Gallery) return Write(Gallery(options), options.path, err);

    Quillon::Platform::HeadlessForm form;
    RenderKey key;
    Configure(key, form, options);
    const Quillon::Platform::ArgbImage& image = PaintOnce(key, form);
    if (options.mode == Mode::Out) return Write(image, options.path, err);
    std::string text;
    for (const std::string& line : key.GeometryLines()) text += line + "\n";
    out << text;
    return 0;
}

}  // namespace

int RunCommand(const std::vector<std::string_view>& args, std::ostream& out, std::ostream& err) {
    try {
        return Run(args, out, err);
    } catch (const std::bad_alloc&) {
        err << kOutOfMemory;
        return kExitOutOfMemory;
    }
}

}  // namespace OrbKeyRender
