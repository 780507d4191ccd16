/* Sysquell's C interface on Linux: the privilege is a capability of the
 * calling thread. Each case runs in a forked child that first arranges its own
 * capability sets, so the test runner's sets never change. The restart and
 * shutdown requests go to a bus only in a child whose shutdown capability
 * is not held (nothing may be sent), or to the stand-in login manager that
 * sysquell_c_stand_in runs and names in SYSQUELL_C_TEST_BUS. */

/* fork, waitpid, setenv and pthreads beside C11. */
#define _POSIX_C_SOURCE 200809L /* NOLINT(bugprone-reserved-identifier) */

#include <Sysquell/sysquell_c.h>
#include <linux/capability.h>
#include <pthread.h>
#include <stdlib.h>
#include <sys/capability.h>
#include <sys/wait.h>
#include <unistd.h>

#include "sysquell_c_test.h"

/* Runs body(arg) in a child, whose failed checks are reported there; the
 * case fails here when the child had any or did not end normally. */
static void run_in_child(void (*body)(const void*), const void* arg) {
    int status = 0;
    const pid_t child = fork();
    CHECK(child >= 0);
    if (child == 0) {
        c_check_case_failures = 0;
        body(arg);
        fflush(stderr);
        _exit(c_check_case_failures == 0 ? 0 : 1);
    }
    if (child < 0) return;
    CHECK(waitpid(child, &status, 0) == child);
    CHECK(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

static int in_set(cap_flag_t set, cap_value_t capability) {
    cap_flag_value_t value = CAP_CLEAR;
    cap_t caps = cap_get_proc();
    if (caps == NULL) return -1;
    cap_get_flag(caps, capability, set, &value);
    cap_free(caps);
    return value == CAP_SET;
}

/* The calling thread's capability held (permitted) or not, and enabled
 * (effective) or not; 1 on success. */
static int arrange(cap_value_t capability, int held, int enabled) {
    int done;
    cap_t caps = cap_get_proc();
    if (caps == NULL) return 0;
    cap_set_flag(caps, CAP_EFFECTIVE, 1, &capability, enabled ? CAP_SET : CAP_CLEAR);
    cap_set_flag(caps, CAP_PERMITTED, 1, &capability, held ? CAP_SET : CAP_CLEAR);
    done = cap_set_proc(caps) == 0;
    cap_free(caps);
    return done && in_set(CAP_PERMITTED, capability) == held &&
           in_set(CAP_EFFECTIVE, capability) == enabled;
}

/* Whether the children's capabilities can be arranged at all: the
 * capabilities of the cases are in this process's permitted set. */
static int may_arrange(void) {
    return in_set(CAP_PERMITTED, CAP_SYS_BOOT) == 1 && in_set(CAP_PERMITTED, CAP_SYS_PTRACE) == 1;
}

/* A thread that waits until released, then reads its own effective set. */
typedef struct parked {
    pthread_mutex_t lock;
    pthread_cond_t wake;
    int released;
    cap_value_t capability;
    int effective_after;
} parked;

static void* park(void* arg) {
    parked* p = (parked*)arg;
    pthread_mutex_lock(&p->lock);
    while (!p->released) pthread_cond_wait(&p->wake, &p->lock);
    pthread_mutex_unlock(&p->lock);
    p->effective_after = in_set(CAP_EFFECTIVE, p->capability);
    return NULL;
}

typedef struct mandate_case {
    const char* label;
    const char* name;
    cap_value_t capability; /* arranged before the call, checked after it */
    int held;
    int enabled;
    sysquell_status status;
    int result; /* with SYSQUELL_OK */
} mandate_case;

static void mandate_in_child(const void* arg) {
    const mandate_case* c = (const mandate_case*)arg;
    parked p = {PTHREAD_MUTEX_INITIALIZER, PTHREAD_COND_INITIALIZER, 0, 0, -1};
    pthread_t thread;
    int enabled = 7;
    p.capability = c->capability;
    if (!arrange(c->capability, c->held, c->enabled)) {
        fprintf(stderr, "%s: arranging the capability failed\n", c->label);
        CHECK(0);
        return;
    }
    CHECK(pthread_create(&thread, NULL, park, &p) == 0);
    CHECK_TEXT(sysquell_set_mandate(c->name, &enabled) == c->status, c->label,
               "the expected status");
    CHECK_TEXT(enabled == (c->status == SYSQUELL_OK ? c->result : 7), c->label,
               "the expected result");
    pthread_mutex_lock(&p.lock);
    p.released = 1;
    pthread_cond_signal(&p.wake);
    pthread_mutex_unlock(&p.lock);
    pthread_join(thread, NULL);
    /* The calling thread ends with the capability enabled exactly when it
     * was assigned (or was enabled before); the other thread is left as it
     * was. */
    CHECK_TEXT(in_set(CAP_EFFECTIVE, c->capability) == (c->result || c->enabled), c->label,
               "the calling thread's effective set as expected");
    CHECK_TEXT(p.effective_after == c->enabled, c->label, "the other thread left as it was");
}

static void set_mandate_as_the_token_allows(void) {
    static const mandate_case cases[] = {
        {"held, not enabled", "SeShutdownPrivilege", CAP_SYS_BOOT, 1, 0, SYSQUELL_OK, 1},
        {"held and enabled", "SeShutdownPrivilege", CAP_SYS_BOOT, 1, 1, SYSQUELL_OK, 1},
        {"not held", "SeShutdownPrivilege", CAP_SYS_BOOT, 0, 0, SYSQUELL_OK, 0},
        {"unknown name", "SeNoSuchPrivilege", CAP_SYS_BOOT, 1, 0, SYSQUELL_INVALID_ARGUMENT, 0},
        {"name in other case", "seshutdownprivilege", CAP_SYS_BOOT, 1, 0, SYSQUELL_OK, 1},
        {"other known name", "SeDebugPrivilege", CAP_SYS_PTRACE, 1, 0, SYSQUELL_OK, 1},
        {"other name, not held", "SeDebugPrivilege", CAP_SYS_PTRACE, 0, 0, SYSQUELL_OK, 0},
    };
    size_t i;
    const int arrangeable = may_arrange();
    for (i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        if (cases[i].held && !arrangeable) {
            printf(
                "       skipped \"%s\": needs CAP_SYS_BOOT and CAP_SYS_PTRACE permitted "
                "(run as root)\n",
                cases[i].label);
            continue;
        }
        run_in_child(mandate_in_child, &cases[i]);
    }
}

/* With no bus to reach, and the shutdown capability not held: both
 * requests are refused before anything is sent, and return normally. */
static void requests_in_child_without_the_capability(const void* arg) {
    (void)arg;
    CHECK(setenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/sysquell-c-test", 1) == 0);
    if (!arrange(CAP_SYS_BOOT, 0, 0)) {
        CHECK(0); /* the requests are not made with the capability held */
        return;
    }
    CHECK(sysquell_reset_windows() == SYSQUELL_OK);
    CHECK(sysquell_shutdown_windows() == SYSQUELL_OK);
    CHECK(c_check_same(sysquell_thread_error(), ""));
}

static void requests_without_the_capability_return(void) {
    run_in_child(requests_in_child_without_the_capability, NULL);
}

/* The capability held, the bus the stand-in's: a restart, then a shutdown
 * request; sysquell_c_stand_in checks that it got exactly these. */
static void requests_in_child_to_the_stand_in(const void* arg) {
    const char* bus = (const char*)arg;
    CHECK(setenv("DBUS_SYSTEM_BUS_ADDRESS", bus, 1) == 0);
    CHECK(arrange(CAP_SYS_BOOT, 1, 0));
    CHECK(sysquell_reset_windows() == SYSQUELL_OK);
    CHECK(sysquell_shutdown_windows() == SYSQUELL_OK);
}

static void requests_reach_the_stand_in_login_manager(void) {
    const char* bus = getenv("SYSQUELL_C_TEST_BUS");
    if (bus == NULL || bus[0] == '\0') {
        printf("       skipped: runs through sysquell_c_stand_in only\n");
        return;
    }
    if (!may_arrange()) {
        printf("       skipped: needs CAP_SYS_BOOT permitted (run as root)\n");
        return;
    }
    run_in_child(requests_in_child_to_the_stand_in, bus);
}

const c_check_case* platform_cases(size_t* count) {
    static const c_check_case cases[] = {
        {"set_mandate_as_the_token_allows", set_mandate_as_the_token_allows},
        {"requests_without_the_capability_return", requests_without_the_capability_return},
        {"requests_reach_the_stand_in_login_manager", requests_reach_the_stand_in_login_manager},
    };
    *count = sizeof cases / sizeof cases[0];
    return cases;
}
