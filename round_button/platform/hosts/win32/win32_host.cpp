// The Win32 host: the public form over the Win32 driver.
#include "Quillon/Platform/win32_host.h"

#include "hosts/win32/win32_driver.h"

namespace Quillon::Platform {
namespace {

std::unique_ptr<FormCore> MakeCore(Size clientSize, const std::string& title) {
    auto core = std::make_unique<FormCore>();
    core->SetDriver(std::make_unique<Win32Driver>(*core, clientSize, title));
    return core;
}

}  // namespace

Win32Form::Win32Form(Size clientSize, const std::string& title)
    : Form(MakeCore(clientSize, title)) {}

}  // namespace Quillon::Platform
