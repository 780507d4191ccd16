/* The Sysquell example of examples/sysquell/ in C, through the C interface:
 * enables the shutdown privilege of this process and reports whether it was
 * granted. Nothing is restarted or shut down. */
#include <Sysquell/sysquell_c.h>
#include <stdio.h>

int main(void) {
    int enabled = 0;
    if (sysquell_set_mandate("SeShutdownPrivilege", &enabled) != SYSQUELL_OK) {
        fprintf(stderr, "sysquell: %s\n", sysquell_thread_error());
        return 2;
    }
    printf("SeShutdownPrivilege: %s\n", enabled ? "enabled" : "not enabled");
    return enabled ? 0 : 1;
}
