/* Links as a Visual Studio project does: compiled for the Microsoft ABI
 * (clang --target=x86_64-pc-windows-msvc, freestanding, as no Microsoft C
 * runtime is at hand) and linked by lld-link, Microsoft's linker's
 * command-line form, against the import libraries Linkplan.lib,
 * Sysquell.lib and OrbKey.lib of the zip alone. It calls each library
 * through its C header and exits 0 when every call gave what the header
 * says. scripts/ci.d/65-windows-zip.sh builds and runs it under Wine. */

#include <Linkplan/linkplan_c.h>
#include <OrbKey/round_button_c.h>
#include <OrbKey/window_class_c.h>
#include <Sysquell/sysquell_c.h>

__declspec(dllimport) void __stdcall ExitProcess(unsigned code);

static int linkplan_answers(void) {
    linkplan_netcfg* cfg = 0;
    const int ok = linkplan_version() == LINKPLAN_VERSION_NUMBER &&
                   linkplan_netcfg_create(&cfg) == LINKPLAN_OK &&
                   linkplan_netcfg_set_directory(cfg, "C:\\nodes\\") == LINKPLAN_OK;
    linkplan_netcfg_free(cfg);
    return ok;
}

static int sysquell_answers(void) {
    int enabled = 0;
    return sysquell_version() == SYSQUELL_VERSION_NUMBER &&
           sysquell_set_mandate_w(L"SeShutdownPrivilege", &enabled) == SYSQUELL_OK;
}

/* A default button is 50 x 50 pixels: its corner lies outside the round
 * shape, its middle is opaque. */
static uint32_t pixels[50 * 50];

static int orbkey_answers(void) {
    orbkey_properties key;
    return orbkey_version() == ORBKEY_VERSION_NUMBER &&
           orbkey_register_window_class() == ORBKEY_OK &&
           orbkey_properties_init(&key) == ORBKEY_OK &&
           orbkey_paint(&key, pixels, 50 * 4, sizeof pixels) == ORBKEY_OK && pixels[0] == 0 &&
           pixels[25 * 50 + 25] >> 24 == 0xFF;
}

void __cdecl mainCRTStartup(void) {
    const int ok = linkplan_answers() && sysquell_answers() && orbkey_answers();
    ExitProcess(ok ? 0 : 1);
}
