// Builds against the installed Linkplan and OrbKey packages: applies a
// parameter to an empty model and checks that the library's exception type
// reaches the host; paints a round button off-screen through the platform
// layer that OrbKey carries.
#include <Linkplan/net_cfg.h>
#include <OrbKey/round_button.h>
#include <Quillon/Platform/color.h>
#include <Quillon/Platform/headless_host.h>

#include <cstdio>

namespace {

bool LinkplanWorks() {
    Linkplan::NetCfg cfg;
    cfg.fnCheck_Parameter({"driver:eth0;ipv4:192.0.2.10;netmask:255.255.255.0"});
    if (!cfg.liaEth || cfg.liaEth->size() != 1) return false;
    try {
        cfg.fnCheck_Parameter({"driver:eth0;dhcp:300"});
        return false;
    } catch (const Linkplan::Error& e) {
        std::printf("consumer: linked Linkplan; error as expected: %s\n", e.what());
    }
    return true;
}

bool OrbKeyWorks() {
    Quillon::Platform::HeadlessForm form;
    Quillon::OrbKey key;
    form.Add(key);
    if (form.DoEvents() != 1) return false;
    // The tip of the arrow of a new 50 x 50 control, in ControlDarkDark as
    // the system gives it.
    const std::uint32_t tip = form.Image(key).Pixel(25, 24);
    const std::uint32_t dark =
        Quillon::Platform::Color::FromKnownColor(Quillon::Platform::KnownColor::ControlDarkDark)
            .ToArgb();
    std::printf("consumer: linked OrbKey; arrow pixel %08X\n", static_cast<unsigned>(tip));
    return tip == dark;
}

}  // namespace

int main() { return LinkplanWorks() && OrbKeyWorks() ? 0 : 1; }
