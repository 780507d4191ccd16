/* The model's other fields through the C header: the node's sub-directory
 * and script name as every path uses them, the lines last read (also by a
 * read that was rejected), and the identity of a record across handles.
 *
 *     linkplan_c_fields_test <work directory/> [case...]
 *
 * The work directory is the one linkplan_c_reference prepared; only its
 * reference node is read. */

#include <Linkplan/linkplan_c.h>
#include <stdio.h>

#include "c_check.h"
#include "testing/node_cycle.h"

static const char* work_dir = "";

static linkplan_netcfg* model(const char* sub) {
    char dir[1024];
    linkplan_netcfg* cfg = NULL;
    CHECK(linkplan_netcfg_create(&cfg) == LINKPLAN_OK);
    snprintf(dir, sizeof dir, "%s%s", work_dir, sub);
    if (cfg != NULL) CHECK(linkplan_netcfg_set_directory(cfg, dir) == LINKPLAN_OK);
    return cfg;
}

/* The sub-directory and the script's name: the defaults, and set ones in
 * the paths of the next read. */
static void etc_and_script_name_make_the_paths(void) {
    linkplan_netcfg* cfg = model(NODE_CYCLE_REFERENCE_DIR);
    const char* text = NULL;
    int present = 1;
    size_t count = 9;
    if (cfg == NULL) return;
    CHECK(linkplan_netcfg_etc(cfg, &text) == LINKPLAN_OK && c_check_same(text, "etc\\"));
    CHECK(linkplan_netcfg_script_file(cfg, &text) == LINKPLAN_OK &&
          c_check_same(text, "netload.cfg"));
    CHECK(linkplan_netcfg_netload_count(cfg, &present, &count) == LINKPLAN_OK && present == 0 &&
          count == 0);

    /* sysctl.cfg read as the script: six lines, all comments but the last. */
    CHECK(linkplan_netcfg_set_script_file(cfg, "sysctl.cfg") == LINKPLAN_OK);
    CHECK(linkplan_netcfg_read(cfg, NODE_CYCLE_NODE) == LINKPLAN_OK);
    CHECK(linkplan_netcfg_netload_count(cfg, &present, &count) == LINKPLAN_OK && present == 1 &&
          count == 6);
    CHECK(linkplan_netcfg_netload_line(cfg, 1, &text) == LINKPLAN_OK &&
          c_check_same(text, "#Set the hostname"));
    CHECK(linkplan_netcfg_netload_line(cfg, 5, &text) == LINKPLAN_OK && c_check_same(text, ""));
    CHECK(linkplan_netcfg_netload_line(cfg, 6, &text) == LINKPLAN_INVALID_ARGUMENT);
    CHECK(c_check_holds(linkplan_netcfg_error(cfg), "past the 6 lines read"));

    /* No sub-directory: the script is looked for beside etc. */
    CHECK(linkplan_netcfg_set_etc(cfg, "") == LINKPLAN_OK);
    CHECK(linkplan_netcfg_read(cfg, NODE_CYCLE_NODE) == LINKPLAN_FILE_FAILED);
    CHECK_TEXT(c_check_holds(linkplan_netcfg_error(cfg), NODE_CYCLE_NODE "/sysctl.cfg") ||
                   c_check_holds(linkplan_netcfg_error(cfg), NODE_CYCLE_NODE "\\sysctl.cfg"),
               linkplan_netcfg_error(cfg), "..." NODE_CYCLE_NODE "/sysctl.cfg...");
    CHECK(linkplan_netcfg_etc(cfg, &text) == LINKPLAN_OK && c_check_same(text, ""));
    CHECK(linkplan_netcfg_set_etc(cfg, NULL) == LINKPLAN_INVALID_ARGUMENT);
    CHECK(linkplan_netcfg_set_script_file(cfg, NULL) == LINKPLAN_INVALID_ARGUMENT);
    CHECK(linkplan_netcfg_netload_count(NULL, NULL, NULL) == LINKPLAN_INVALID_ARGUMENT);
    linkplan_netcfg_free(cfg);
}

/* Two handles to one record give one identity, which it keeps out of the
 * list; another record gives another. */
static void identity_follows_the_record(void) {
    linkplan_netcfg* cfg = model(NODE_CYCLE_REFERENCE_DIR);
    linkplan_eth* first = NULL;
    linkplan_eth* again = NULL;
    linkplan_eth* second = NULL;
    linkplan_ip* ip = NULL;
    linkplan_ip* ip_again = NULL;
    const void* id = NULL;
    const void* other = NULL;
    if (cfg == NULL) return;
    CHECK(linkplan_netcfg_read(cfg, NODE_CYCLE_NODE) == LINKPLAN_OK);
    CHECK(linkplan_netcfg_eth_at(cfg, 0, &first) == LINKPLAN_OK);
    CHECK(linkplan_netcfg_eth_at(cfg, 0, &again) == LINKPLAN_OK);
    CHECK(linkplan_netcfg_eth_at(cfg, 1, &second) == LINKPLAN_OK);
    CHECK(linkplan_eth_identity(first, &id) == LINKPLAN_OK && id != NULL);
    CHECK(linkplan_eth_identity(again, &other) == LINKPLAN_OK && other == id);
    CHECK(linkplan_eth_identity(second, &other) == LINKPLAN_OK && other != id);
    CHECK(linkplan_netcfg_eth_remove(cfg, 0) == LINKPLAN_OK);
    CHECK(linkplan_eth_identity(again, &other) == LINKPLAN_OK && other == id);

    CHECK(linkplan_eth_ip_at(first, 0, &ip) == LINKPLAN_OK);
    CHECK(linkplan_eth_ip_at(again, 0, &ip_again) == LINKPLAN_OK);
    CHECK(linkplan_ip_identity(ip, &id) == LINKPLAN_OK && id != NULL);
    CHECK(linkplan_ip_identity(ip_again, &other) == LINKPLAN_OK && other == id);
    CHECK(linkplan_eth_identity(NULL, &id) == LINKPLAN_INVALID_ARGUMENT);
    CHECK(linkplan_ip_identity(ip, NULL) == LINKPLAN_INVALID_ARGUMENT);
    linkplan_ip_free(ip);
    linkplan_ip_free(ip_again);
    linkplan_eth_free(first);
    linkplan_eth_free(again);
    linkplan_eth_free(second);
    linkplan_netcfg_free(cfg);
}

/* A read that stops at a malformed line keeps the lines it read. */
static void rejected_read_keeps_its_lines(void) {
    linkplan_netcfg* cfg = model(NODE_CYCLE_C_DIR);
    const char* text = NULL;
    int present = 0;
    size_t count = 0;
    if (cfg == NULL) return;
    CHECK(linkplan_netcfg_read(cfg, NODE_CYCLE_BROKEN_NODE) == LINKPLAN_REJECTED);
    CHECK(linkplan_netcfg_netload_count(cfg, &present, &count) == LINKPLAN_OK && present == 1 &&
          count == 2);
    CHECK(linkplan_netcfg_netload_line(cfg, 1, &text) == LINKPLAN_OK &&
          c_check_same(text, NODE_CYCLE_BROKEN_LINE));
    linkplan_netcfg_free(cfg);
}

int main(int argc, char** argv) {
    static const c_check_case cases[] = {
        {"etc_and_script_name_make_the_paths", etc_and_script_name_make_the_paths},
        {"identity_follows_the_record", identity_follows_the_record},
        {"rejected_read_keeps_its_lines", rejected_read_keeps_its_lines},
    };
    if (argc < 2) {
        fprintf(stderr, "usage: %s <work directory/> [case...]\n", argv[0]);
        return 2;
    }
    work_dir = argv[1];
    return c_check_run(argc - 2, argv + 2, cases, sizeof cases / sizeof cases[0]);
}
