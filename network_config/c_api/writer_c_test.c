/* What a writer does around the node cycle, through the C header alone:
 * the node's lock (a second writer kept out with its own status, let in
 * once the holder frees its lock) and the parameter pieces that do nothing.
 *
 *     linkplan_c_writer_test <work directory/> [case...]
 *
 * The work directory is the one linkplan_c_reference prepared; the tests
 * use its C copy. No assertion here depends on timing: the waits are
 * bounds only. */

#include <Linkplan/linkplan_c.h>

#include "c_check.h"
#include "testing/node_cycle.h"

static char c_dir[1024];

/* A model of the C copy. */
static linkplan_netcfg* model(void) {
    linkplan_netcfg* cfg = NULL;
    CHECK(linkplan_netcfg_create(&cfg) == LINKPLAN_OK);
    if (cfg != NULL) CHECK(linkplan_netcfg_set_directory(cfg, c_dir) == LINKPLAN_OK);
    return cfg;
}

/* A held node: a second lock is busy at the end of its wait, with the
 * library's message naming the lock file; once the holder is freed (the
 * model long gone), the next lock is taken at once. */
static void a_second_lock_on_a_held_node_is_busy(void) {
    linkplan_netcfg* cfg = model();
    linkplan_node_lock* first = NULL;
    linkplan_node_lock* second = NULL;
    const char* text = NULL;
    char path[1024] = "";
    int created = 0;
    if (cfg == NULL) return;
    CHECK(linkplan_node_lock_create(cfg, NODE_CYCLE_LOCK_NODE, 0, NULL, NULL, &first) ==
          LINKPLAN_OK);
    CHECK(linkplan_node_lock_created_directory(first, &created) == LINKPLAN_OK && created == 1);
    CHECK(linkplan_node_lock_path(first, &text) == LINKPLAN_OK);
    CHECK_TEXT(c_check_holds(text, NODE_CYCLE_LOCK_NODE) && c_check_holds(text, ".linkplan.lock"),
               text, "<directory>Locked<separator>etc<separator>.linkplan.lock");
    snprintf(path, sizeof path, "%s", c_check_show(text));

    CHECK(linkplan_node_lock_create(cfg, NODE_CYCLE_LOCK_NODE, 20, NULL, NULL, &second) ==
          LINKPLAN_BUSY);
    CHECK(second == NULL);
    text = linkplan_netcfg_error(cfg);
    CHECK_TEXT(c_check_holds(text, path) &&
                   c_check_holds(
                       text, ": this process already holds the lock of node \"" NODE_CYCLE_LOCK_NODE
                             "\" (in this thread); gave up after 0.02 s"),
               text,
               "<lock file>: this process already holds the lock of node \"" NODE_CYCLE_LOCK_NODE
               "\" (in this thread); gave up after 0.02 s");

    linkplan_netcfg_free(cfg);
    CHECK(linkplan_node_lock_path(first, &text) == LINKPLAN_OK && c_check_same(text, path));
    linkplan_node_lock_free(first);
    cfg = model();
    if (cfg == NULL) return;
    CHECK(linkplan_node_lock_create(cfg, NODE_CYCLE_LOCK_NODE, 0, NULL, NULL, &second) ==
          LINKPLAN_OK);
    CHECK(linkplan_node_lock_created_directory(second, &created) == LINKPLAN_OK && created == 0);
    linkplan_node_lock_free(second);
    linkplan_netcfg_free(cfg);
}

typedef struct waiting {
    linkplan_node_lock* holder; /* freed when the waiter is told */
    int calls;
    char line[1024];
} waiting;

static void LINKPLAN_CALL free_the_holder(void* context, const char* line, size_t size) {
    waiting* w = (waiting*)context;
    ++w->calls;
    CHECK(strlen(line) == size);
    snprintf(w->line, sizeof w->line, "%s", line);
    linkplan_node_lock_free(w->holder);
    w->holder = NULL;
}

/* A waiting lock is told once that it waits, and gets in once the holder
 * frees its lock: here from inside that call, so nothing races. */
static void a_waiting_lock_gets_in_once_the_holder_frees_it(void) {
    linkplan_netcfg* cfg = model();
    linkplan_node_lock* second = NULL;
    waiting w = {NULL, 0, ""};
    if (cfg == NULL) return;
    CHECK(linkplan_node_lock_create(cfg, NODE_CYCLE_LOCK_NODE, 0, NULL, NULL, &w.holder) ==
          LINKPLAN_OK);
    CHECK_TEXT(linkplan_node_lock_create(cfg, NODE_CYCLE_LOCK_NODE, LINKPLAN_DEFAULT_LOCK_WAIT_MS,
                                         free_the_holder, &w, &second) == LINKPLAN_OK,
               linkplan_netcfg_error(cfg), "");
    CHECK(w.calls == 1 && w.holder == NULL);
    CHECK_TEXT(
        c_check_holds(
            w.line,
            ".linkplan.lock: this process already holds the lock of node \"" NODE_CYCLE_LOCK_NODE
            "\" (in this thread); waiting up to 10 s"),
        w.line,
        "<lock file>: this process already holds the lock of node <node> (in this thread); waiting "
        "up to 10 s");
    linkplan_node_lock_free(second);
    linkplan_node_lock_free(w.holder);
    linkplan_netcfg_free(cfg);
}

/* A file where the node's directory belongs: a file failure, not busy, and
 * no waiting; bad arguments are reported. */
static void a_lock_that_cannot_be_made_is_a_file_failure(void) {
    linkplan_netcfg* cfg = model();
    linkplan_node_lock* lock = NULL;
    const char* text = NULL;
    char path[1100];
    FILE* blocker;
    if (cfg == NULL) return;
    snprintf(path, sizeof path, "%sNotADirectory", c_dir);
    blocker = fopen(path, "wb");
    CHECK(blocker != NULL);
    if (blocker != NULL) fclose(blocker);
    CHECK(linkplan_node_lock_create(cfg, "NotADirectory", LINKPLAN_DEFAULT_LOCK_WAIT_MS, NULL, NULL,
                                    &lock) == LINKPLAN_FILE_FAILED);
    CHECK(lock == NULL);
    text = linkplan_netcfg_error(cfg);
    CHECK_TEXT(c_check_holds(text, "NotADirectory") &&
                   c_check_holds(text, ".linkplan.lock: the lock cannot be taken: "),
               text, "<lock file>: the lock cannot be taken: <why>");

    CHECK(linkplan_node_lock_create(NULL, "NodeA", 0, NULL, NULL, &lock) ==
          LINKPLAN_INVALID_ARGUMENT);
    CHECK_TEXT(c_check_same(linkplan_thread_error(), "linkplan_node_lock_create: cfg is NULL"),
               linkplan_thread_error(), "linkplan_node_lock_create: cfg is NULL");
    CHECK(linkplan_node_lock_create(cfg, NULL, 0, NULL, NULL, &lock) == LINKPLAN_INVALID_ARGUMENT);
    CHECK(linkplan_node_lock_create(cfg, NODE_CYCLE_LOCK_NODE, 0, NULL, NULL, NULL) ==
          LINKPLAN_INVALID_ARGUMENT);
    CHECK(linkplan_node_lock_path(NULL, &text) == LINKPLAN_INVALID_ARGUMENT);
    CHECK(linkplan_node_lock_created_directory(NULL, NULL) == LINKPLAN_INVALID_ARGUMENT);
    CHECK(c_check_same(linkplan_node_lock_error(NULL), ""));
    linkplan_node_lock_free(NULL);
    linkplan_netcfg_free(cfg);
}

/* Each kind of piece that does nothing, named with its parameter and why;
 * bad arrays are reported. */
static void ignored_pieces_are_named_with_why(void) {
    static const char* const params[] = {"driver:a;mtu:9000;dhcp:1", "drvier:eth0",
                                         "driver:b;netmask:255.0.0.0;ipv4:192.0.2.1",
                                         "remove:a;remove:b"};
    static const struct {
        size_t parameter;
        const char* piece;
        const char* reason;
    } expected[] = {
        {1, "mtu:9000", "the keyword \"mtu\" is none of driver, ipv4, netmask, dhcp"},
        {2, "drvier:eth0", "the parameter begins with neither \"driver\" nor \"remove\""},
        {3, "netmask:255.0.0.0", "no \"ipv4\" piece before it made an address"},
        {4, "remove:b", "a removal parameter uses its first piece alone"},
    };
    const size_t kinds = sizeof expected / sizeof expected[0];
    const char* hole[] = {"driver:a", NULL};
    linkplan_ignored* ignored = NULL;
    size_t count = 0;
    size_t i;
    CHECK(linkplan_ignored_create(params, sizeof params / sizeof params[0], &ignored) ==
          LINKPLAN_OK);
    CHECK(linkplan_ignored_count(ignored, &count) == LINKPLAN_OK && count == kinds);
    for (i = 0; i < kinds && i < count; ++i) {
        size_t parameter = 0;
        const char* piece = NULL;
        const char* reason = NULL;
        CHECK(linkplan_ignored_piece(ignored, i, &parameter, &piece, &reason) == LINKPLAN_OK);
        CHECK(parameter == expected[i].parameter);
        CHECK_TEXT(c_check_same(piece, expected[i].piece), piece, expected[i].piece);
        CHECK_TEXT(c_check_holds(reason, expected[i].reason), reason, expected[i].reason);
    }
    CHECK(linkplan_ignored_piece(ignored, kinds, NULL, NULL, NULL) == LINKPLAN_INVALID_ARGUMENT);
    CHECK(c_check_holds(linkplan_ignored_error(ignored), "past the 4 ignored pieces"));
    linkplan_ignored_free(ignored);

    ignored = NULL;
    CHECK(linkplan_ignored_create(hole, 2, &ignored) == LINKPLAN_INVALID_ARGUMENT);
    CHECK(ignored == NULL);
    CHECK_TEXT(c_check_same(linkplan_thread_error(), "linkplan_ignored_create: params[1] is NULL"),
               linkplan_thread_error(), "linkplan_ignored_create: params[1] is NULL");
    CHECK(linkplan_ignored_create(NULL, 1, &ignored) == LINKPLAN_INVALID_ARGUMENT);
    CHECK(linkplan_ignored_create(NULL, 0, &ignored) == LINKPLAN_OK);
    CHECK(linkplan_ignored_count(ignored, &count) == LINKPLAN_OK && count == 0);
    linkplan_ignored_free(ignored);
    linkplan_ignored_free(NULL);
}

int main(int argc, char** argv) {
    static const c_check_case cases[] = {
        {"a_second_lock_on_a_held_node_is_busy", a_second_lock_on_a_held_node_is_busy},
        {"a_waiting_lock_gets_in_once_the_holder_frees_it",
         a_waiting_lock_gets_in_once_the_holder_frees_it},
        {"a_lock_that_cannot_be_made_is_a_file_failure",
         a_lock_that_cannot_be_made_is_a_file_failure},
        {"ignored_pieces_are_named_with_why", ignored_pieces_are_named_with_why},
    };
    if (argc < 2) {
        fprintf(stderr, "usage: %s <work directory/> [case...]\n", argv[0]);
        return 2;
    }
    snprintf(c_dir, sizeof c_dir, "%s%s", argv[1], NODE_CYCLE_C_DIR);
    return c_check_run(argc - 2, argv + 2, cases, sizeof cases / sizeof cases[0]);
}
