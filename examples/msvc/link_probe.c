/* Links as a Visual Studio project does: compiled for the Microsoft ABI
 * (clang --target=x86_64-pc-windows-msvc, freestanding, as no Microsoft C
 * runtime is at hand) and linked by lld-link, Microsoft's linker's
 * command-line form, against the import libraries Linkplan.lib and
 * Sysquell.lib of the zip alone. It calls each library once through its C
 * header and exits 0 when every call gave what the header says.
 * scripts/ci.d/65-windows-zip.sh builds and runs it under Wine. */

#include <Linkplan/linkplan_c.h>
#include <Sysquell/sysquell_c.h>

__declspec(dllimport) void __stdcall ExitProcess(unsigned code);

void __cdecl mainCRTStartup(void) {
    linkplan_netcfg* cfg = 0;
    int enabled = 0;
    const int ok = linkplan_version() == LINKPLAN_VERSION_NUMBER &&
                   sysquell_version() == SYSQUELL_VERSION_NUMBER &&
                   linkplan_netcfg_create(&cfg) == LINKPLAN_OK &&
                   linkplan_netcfg_set_directory(cfg, "C:\\nodes\\") == LINKPLAN_OK &&
                   sysquell_set_mandate_w(L"SeShutdownPrivilege", &enabled) == SYSQUELL_OK;
    linkplan_netcfg_free(cfg);
    ExitProcess(ok ? 0 : 1);
}
