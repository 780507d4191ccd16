/* Linkplan through its C header alone: the node cycle compared byte for
 * byte with what the C++ API wrote for the same node, the errors with their
 * messages, and the handles' rules.
 *
 *     linkplan_c_test <work directory/> [case...]
 *
 * The work directory is the one linkplan_c_reference prepared. */

#include <Linkplan/linkplan_c.h>
#include <stdlib.h>

#include "c_check.h"
#include "testing/node_cycle.h"
#include "testing/node_cycle_c.h"

/* Runs the C interface through a set of independent cases, which main picks by name from a table
   and hands to c_check_run. A case that needs a model gets one from model(), whose directory is
   the C copy under work_dir, then drives it through the public calls and checks statuses, messages
   and given-out values. File results are judged by reading the files back with slurp and comparing
   bytes, never by trusting the status alone. work_dir is the one piece of shared state: main must
   set it before the first case, since join puts it in front of the paths it builds. */
static const char* work_dir = "";

/* dir + a + b in a buffer of the caller. */
static const char* join(char* buffer, size_t size, const char* a, const char* b, const char* c) {
    /* No separator is added between the parts, so work_dir must end in one and callers spell out
       "/etc/" themselves: with work_dir "w/", the parts "x/", "y/etc/" and "z" give "w/x/y/etc/z".
       The buffer is returned so that a call can stand directly as an argument. */
    snprintf(buffer, size, "%s%s%s%s", work_dir, a, b, c);
    return buffer;
}

/* The bytes of a file, NUL-terminated, in memory the caller frees; NULL when
 * it cannot be read. */
static char* slurp(const char* path, size_t* size) {
    /* Binary mode keeps line endings as they are on disk, which the byte comparisons depend on. */
    FILE* in = fopen(path, "rb");
    char* bytes = NULL;
    size_t used = 0;
    size_t got;
    char chunk[4096];
    /* *size is left as it was here, which is why callers start it at 0. */
    if (in == NULL) return NULL;
    while ((got = fread(chunk, 1, sizeof chunk, in)) > 0) {
        /* One byte more than the data so far is kept, so the terminator fits whenever the loop
           ends. The result goes to a separate pointer because a failed realloc leaves the old
           block allocated. */
        char* grown = (char*)realloc(bytes, used + got + 1);
        if (grown == NULL) break;
        bytes = grown;
        memcpy(bytes + used, chunk, got);
        used += got;
    }
    fclose(in);
    /* An empty file never enters the loop. It gets a one-byte block of its own, so that NULL keeps
       meaning "not readable" and an empty file comes back as "" with size 0. */
    if (bytes == NULL) bytes = (char*)calloc(1, 1);
    if (bytes != NULL) bytes[used] = '\0';
    *size = used;
    return bytes;
}

/* Whether the file at path holds exactly the size bytes at expected. */
static int file_holds(const char* path, const char* expected, size_t size) {
    size_t got = 0;
    char* bytes = slurp(path, &got);
    /* The sizes are compared before memcmp, which keeps it within both blocks, and a file that is
       a mere prefix of the expected bytes does not pass. */
    const int same =
        bytes != NULL && expected != NULL && got == size && memcmp(bytes, expected, size) == 0;
    free(bytes);
    return same;
}

/* Reads b whole and lets file_holds read a. A file that cannot be read equals nothing, so two
   missing files do not count as a match. */
static int files_equal(const char* a, const char* b) {
    size_t size = 0;
    char* bytes = slurp(b, &size);
    const int same = bytes != NULL && file_holds(a, bytes, size);
    free(bytes);
    return same;
}

/* A model with the C copy's directory set. */
static linkplan_netcfg* model(void) {
    /* The path is built in a local buffer that is gone when model returns, so the set_directory
       call must not leave the model relying on this memory. */
    char dir[1024];
    linkplan_netcfg* cfg = NULL;
    CHECK(linkplan_netcfg_create(&cfg) == LINKPLAN_OK);
    if (cfg != NULL) {
        CHECK(linkplan_netcfg_set_directory(cfg, join(dir, sizeof dir, NODE_CYCLE_C_DIR, "", "")) ==
              LINKPLAN_OK);
    }
    /* NULL when creation failed, which is why the cases return early on it. Otherwise the caller
       owns the handle and frees it. */
    return cfg;
}

/* The number packs the three parts in steps of a thousand: 1.2.3 would be 1 * 1000000 + 2 * 1000 +
   3 = 1002003. The first check compares the library's answer with the header this test was
   compiled against. */
static void version(void) {
    CHECK(linkplan_version() == LINKPLAN_VERSION_NUMBER);
    CHECK(LINKPLAN_VERSION_NUMBER == LINKPLAN_VERSION_MAJOR * 1000000 +
                                         LINKPLAN_VERSION_MINOR * 1000 + LINKPLAN_VERSION_PATCH);
}

/* Goes from read through change, dropped lines and preview to write, in that order, because the
   preview has to be taken from the changed model before the write it is compared with. It ends by
   holding the written directory against the reference one. */
static void node_cycle_writes_what_the_cpp_api_writes(void) {
    linkplan_netcfg* cfg = model();
    linkplan_preview* preview = NULL;
    linkplan_dropped* dropped = NULL;
    size_t count = 0;
    size_t i;
    int remnant = 0;
    const char* text = NULL;
    char path[1024];
    char reference[1024];
    char name[256];
    FILE* names;
    if (cfg == NULL) return;

    CHECK(linkplan_netcfg_read(cfg, NODE_CYCLE_NODE) == LINKPLAN_OK);
    /* On failure the model's own message is shown, since the status alone would not tell which
       change was refused. */
    CHECK_TEXT(node_cycle_change_c(cfg) == LINKPLAN_OK, linkplan_netcfg_error(cfg), "");

    /* The sample is a script as the library writes it: nothing dropped. */
    CHECK(linkplan_dropped_create(cfg, &dropped) == LINKPLAN_OK);
    CHECK(linkplan_dropped_count(dropped, &count) == LINKPLAN_OK && count == 0);
    linkplan_dropped_free(dropped);

    /* The preview: the DHCP client file of ie1g2, sysctl0.cfg, sysctl.cfg,
     * then netload.cfg; the write then gives each file these bytes. */
    CHECK(linkplan_preview_create(cfg, NODE_CYCLE_NODE, &preview) == LINKPLAN_OK);
    CHECK(linkplan_preview_count(preview, &count) == LINKPLAN_OK && count == 4);
    /* Content and size are optional outputs: passing NULL for both still succeeds and gives the
       path. The last index is used because the script comes after the files that go with it. */
    CHECK(linkplan_preview_file(preview, count - 1, &text, NULL, NULL) == LINKPLAN_OK);
    CHECK_TEXT(c_check_holds(text, "netload.cfg"), text, "...netload.cfg");

    CHECK(linkplan_netcfg_write(cfg, NODE_CYCLE_NODE, &remnant) == LINKPLAN_OK);
    CHECK(remnant == 1);
    /* count still holds the 4 from the preview, so each previewed file is compared with what now
       lies on disk at the path the preview gave. */
    for (i = 0; i < count; ++i) {
        const char* content = NULL;
        size_t size = 0;
        CHECK(linkplan_preview_file(preview, i, &text, &content, &size) == LINKPLAN_OK);
        CHECK_TEXT(file_holds(text, content, size), text, "the previewed bytes");
    }
    /* The preview goes only after the loop, because text and content are read from it there. */
    linkplan_preview_free(preview);
    linkplan_netcfg_free(cfg);

    /* Every file of the etc directory the C++ API wrote, byte for byte. */
    names = fopen(join(path, sizeof path, NODE_CYCLE_FILES, "", ""), "r");
    CHECK(names != NULL);
    count = 0;
    while (names != NULL && fgets(name, sizeof name, names) != NULL) {
        /* fgets keeps the line end, which would become part of the file name. Cutting at the first
           CR or LF handles lists with either kind of ending, and a last line without one. */
        name[strcspn(name, "\r\n")] = '\0';
        join(path, sizeof path, NODE_CYCLE_C_DIR, NODE_CYCLE_NODE "/etc/", name);
        join(reference, sizeof reference, NODE_CYCLE_REFERENCE_DIR, NODE_CYCLE_NODE "/etc/", name);
        CHECK_TEXT(files_equal(path, reference), path, reference);
        ++count;
    }
    if (names != NULL) fclose(names);
    /* Guards the loop above: a missing or empty list would compare nothing and otherwise pass. */
    CHECK(count == 5);
}

/* A command of another tool would be dropped: named with its line number. */
static void dropped_lines_are_named_with_their_numbers(void) {
    linkplan_netcfg* cfg = model();
    linkplan_dropped* dropped = NULL;
    size_t count = 0;
    size_t number = 0;
    const char* text = NULL;
    if (cfg == NULL) return;
    CHECK(linkplan_dropped_create(cfg, &dropped) == LINKPLAN_OK);
    /* A model that has read nothing yet gives an empty list, not an error. */
    CHECK(linkplan_dropped_count(dropped, &count) == LINKPLAN_OK && count == 0);
    linkplan_dropped_free(dropped);

    /* The same variable takes a new list, because the one above was made before this read and has
       been freed. */
    CHECK(linkplan_netcfg_read(cfg, NODE_CYCLE_FOREIGN_NODE) == LINKPLAN_OK);
    CHECK(linkplan_dropped_create(cfg, &dropped) == LINKPLAN_OK);
    CHECK(linkplan_dropped_count(dropped, &count) == LINKPLAN_OK && count == 1);
    CHECK(linkplan_dropped_line(dropped, 0, &number, &text) == LINKPLAN_OK);
    CHECK(number == 2);
    CHECK_TEXT(c_check_same(text, NODE_CYCLE_FOREIGN_LINE), text, NODE_CYCLE_FOREIGN_LINE);
    /* With one entry, index 1 is the first one past the end. The message is kept by the list's own
       handle, not by the model. */
    CHECK(linkplan_dropped_line(dropped, 1, &number, &text) == LINKPLAN_INVALID_ARGUMENT);
    CHECK(c_check_holds(linkplan_dropped_error(dropped), "past the 1 dropped lines"));
    linkplan_dropped_free(dropped);
    linkplan_netcfg_free(cfg);
}

/* A value that would break the script: refused with the interface and
 * field named, before any file is touched. */
static void write_error_keeps_its_message_and_writes_nothing(void) {
    linkplan_netcfg* cfg = model();
    linkplan_eth* first = NULL;
    linkplan_preview* preview = NULL;
    char script[1024];
    char host_file[1024];
    size_t script_size = 0;
    size_t host_size = 0;
    char* script_before;
    char* host_before;
    /* A start value that stands out, so that a refused write which still stored something would
       show. */
    int remnant = 7;
    if (cfg == NULL) return;
    join(script, sizeof script, NODE_CYCLE_C_DIR, NODE_CYCLE_SPARE_NODE "/etc/", "netload.cfg");
    join(host_file, sizeof host_file, NODE_CYCLE_C_DIR, NODE_CYCLE_SPARE_NODE "/etc/",
         "sysctl0.cfg");
    /* Both files are taken before the model does anything, so the later comparison covers the read
       as well as the refused write. */
    script_before = slurp(script, &script_size);
    host_before = slurp(host_file, &host_size);
    CHECK(script_before != NULL && host_before != NULL);

    CHECK(linkplan_netcfg_read(cfg, NODE_CYCLE_SPARE_NODE) == LINKPLAN_OK);
    CHECK(linkplan_netcfg_eth_at(cfg, 0, &first) == LINKPLAN_OK);
    /* The setter accepts the line break. The value is refused only when the script is to be
       written, and so the status is checked again there. */
    CHECK(linkplan_eth_set_host(first, "node\na") == LINKPLAN_OK);
    CHECK(linkplan_netcfg_write(cfg, NODE_CYCLE_SPARE_NODE, &remnant) == LINKPLAN_REJECTED);
    CHECK_TEXT(c_check_holds(linkplan_netcfg_error(cfg), "ie1g0"), linkplan_netcfg_error(cfg),
               "... ie1g0 ...");
    /* The C literal is a backslash followed by n: the message shows the line break in escaped form
       instead of breaking its own line. */
    CHECK_TEXT(c_check_holds(linkplan_netcfg_error(cfg), "\\n"), linkplan_netcfg_error(cfg),
               "... \\n ...");
    CHECK(remnant == 7);
    /* A missing output pointer is the caller's mistake and gives INVALID_ARGUMENT, unlike the
       REJECTED for a bad value in the model. */
    CHECK(linkplan_preview_create(cfg, NODE_CYCLE_SPARE_NODE, NULL) == LINKPLAN_INVALID_ARGUMENT);
    CHECK(file_holds(script, script_before, script_size));
    CHECK(file_holds(host_file, host_before, host_size));

    /* Mended, the model would be written, and the message is gone. */
    CHECK(linkplan_eth_set_host(first, "nodea") == LINKPLAN_OK);
    CHECK(linkplan_preview_create(cfg, NODE_CYCLE_SPARE_NODE, &preview) == LINKPLAN_OK);
    /* The failed calls above left a message in this handle. A success must clear it, or a host
       would read an old failure as a new one. */
    CHECK(c_check_same(linkplan_netcfg_error(cfg), ""));
    linkplan_preview_free(preview);
    free(script_before);
    free(host_before);
    linkplan_eth_free(first);
    linkplan_netcfg_free(cfg);
}

/* The library's own messages: the file and line of a malformed script, the
 * parameter and piece of a bad parameter, the operation for a write before
 * any list. */
static void rejections_keep_the_library_messages(void) {
    /* The second text carries the value to be refused, so the check has to go on past the first
       entry. */
    const char* bad[] = {"driver:ie1g0", "driver:ie1g1;dhcp:300"};
    /* A NULL inside the array is an argument error, which must be told apart from a text the
       library refuses. The index in the message, params[1], counts from 0. */
    const char* hole[] = {"driver:ie1g0", NULL};
    linkplan_netcfg* cfg = model();
    const char* message;
    int has = 1;
    if (cfg == NULL) return;

    CHECK(linkplan_netcfg_read(cfg, NODE_CYCLE_BROKEN_NODE) == LINKPLAN_REJECTED);
    message = linkplan_netcfg_error(cfg);
    CHECK_TEXT(c_check_holds(message, "netload.cfg:2: IPv4 address line has no address (piece 3)"),
               message, "<path>netload.cfg:2: IPv4 address line has no address (piece 3)");
    CHECK_TEXT(c_check_holds(message, NODE_CYCLE_BROKEN_NODE), message, "... Broken ...");

    CHECK(linkplan_netcfg_check_parameters(cfg, bad, 2) == LINKPLAN_REJECTED);
    message = linkplan_netcfg_error(cfg);
    CHECK_TEXT(c_check_holds(message, "dhcp") && c_check_holds(message, "300"), message,
               "... dhcp ... 300 ...");
    /* NULL with a count of 0 is an empty list, not a bad pointer, so the refusal is the library's
       own: REJECTED, not INVALID_ARGUMENT. */
    CHECK(linkplan_netcfg_check_parameters(cfg, NULL, 0) == LINKPLAN_REJECTED);
    CHECK(linkplan_netcfg_check_parameters(cfg, hole, 2) == LINKPLAN_INVALID_ARGUMENT);
    CHECK_TEXT(c_check_holds(linkplan_netcfg_error(cfg), "params[1] is NULL"),
               linkplan_netcfg_error(cfg), "... params[1] is NULL");
    linkplan_netcfg_free(cfg);

    /* A fresh model, so that nothing from the failed calls above can bear on the missing list. */
    cfg = model();
    if (cfg == NULL) return;
    CHECK(linkplan_netcfg_has_eth_list(cfg, &has) == LINKPLAN_OK && has == 0);
    /* The last argument may be NULL: the call gets as far as the library, which refuses for want
       of a list. */
    CHECK(linkplan_netcfg_write(cfg, NODE_CYCLE_SPARE_NODE, NULL) == LINKPLAN_REJECTED);
    CHECK_TEXT(c_check_holds(linkplan_netcfg_error(cfg), "no interface list"),
               linkplan_netcfg_error(cfg), "... no interface list ...");
    linkplan_netcfg_free(cfg);
}

/* What collect gathers across calls: how many lines came, and a copy of the latest. */
typedef struct debug_lines {
    int count;
    char last[512];
} debug_lines;

/* The host's side of the debug callback, with context being the debug_lines given at registration.
   The line is copied because LineSink hands over the text of a local string that ends with the
   call. A line longer than 511 characters is cut in the copy, but the length check sees it whole. */
static void LINKPLAN_CALL collect(void* context, const char* line, size_t size) {
    debug_lines* lines = (debug_lines*)context;
    ++lines->count;
    CHECK(strlen(line) == size);
    snprintf(lines->last, sizeof lines->last, "%s", line);
}

/* A node that is not there: a file failure, named in the message and
 * described on the host's debug output; the model stays without a list. */
static void unreadable_node_is_a_file_failure(void) {
    linkplan_netcfg* cfg = model();
    debug_lines lines = {0, ""};
    const char* path = NULL;
    int has = 1;
    if (cfg == NULL) return;
    /* The callback keeps a pointer to the local lines, so it must not be called after this
       function returns; it is taken off again below and the model is freed here. */
    CHECK(linkplan_netcfg_set_debug_output(cfg, collect, &lines) == LINKPLAN_OK);
    /* FILE_FAILED rather than REJECTED lets a host tell a node it cannot read from a script with
       bad content. */
    CHECK(linkplan_netcfg_read(cfg, "NoSuchNode") == LINKPLAN_FILE_FAILED);
    CHECK_TEXT(c_check_holds(linkplan_netcfg_error(cfg), "NoSuchNode") &&
                   c_check_holds(linkplan_netcfg_error(cfg), "netload.cfg: could not be read: "),
               linkplan_netcfg_error(cfg), "<path>netload.cfg: could not be read: <why>");
    CHECK(lines.count == 1);
    CHECK_TEXT(c_check_holds(lines.last, "NoSuchNode"), lines.last, "... NoSuchNode ...");
    CHECK(linkplan_netcfg_has_eth_list(cfg, &has) == LINKPLAN_OK && has == 0);
    /* Building a path does not need the node to exist. */
    CHECK(linkplan_netcfg_node_file_path(cfg, "NoSuchNode", "netload.cfg", &path) == LINKPLAN_OK);
    CHECK_TEXT(c_check_holds(path, "NoSuchNode") && c_check_holds(path, "netload.cfg"), path,
               "<directory>NoSuchNode<separator>etc<separator>netload.cfg");

    /* Back to the platform's channel: nothing more reaches the host. */
    CHECK(linkplan_netcfg_set_debug_output(cfg, NULL, NULL) == LINKPLAN_OK);
    CHECK(linkplan_netcfg_read(cfg, "NoSuchNode") == LINKPLAN_FILE_FAILED);
    /* The second failure leaves the count at 1, which shows that the callback is really gone. */
    CHECK(lines.count == 1);
    linkplan_netcfg_free(cfg);
}

/* Records taken from the list are the list's: a change through one handle
 * shows through another, and a removed record lives on in its handle. */
static void records_are_shared_with_the_list(void) {
    /* Two handles, a and b, are brought to the same record: a created it and put it into the list,
       b took it from there. Changes then go in through one and are looked at through the other, so
       a copy made anywhere on the way would fail the checks. */
    linkplan_netcfg* cfg = model();
    linkplan_eth* a = NULL;
    linkplan_eth* b = NULL;
    linkplan_ip* ip = NULL;
    const char* text = NULL;
    unsigned char prefix = 0;
    /* The start values differ from the expected ones, so an output that is never stored cannot
       pass by chance. */
    unsigned char instance = 9;
    int has = 1;
    int dhcp = 0;
    size_t count = 9;
    if (cfg == NULL) return;
    /* A model without a list counts 0 interfaces, so only has_eth_list tells "no list" from "empty
       list". Inserting the first record makes the list. */
    CHECK(linkplan_netcfg_eth_count(cfg, &count) == LINKPLAN_OK && count == 0);
    CHECK(linkplan_eth_create("eth0", &a) == LINKPLAN_OK);
    CHECK(linkplan_netcfg_eth_insert(cfg, 0, a) == LINKPLAN_OK);
    CHECK(linkplan_netcfg_has_eth_list(cfg, &has) == LINKPLAN_OK && has == 1);
    CHECK(linkplan_netcfg_eth_at(cfg, 0, &b) == LINKPLAN_OK);
    CHECK(linkplan_eth_set_dhcp(b, 1) == LINKPLAN_OK);
    CHECK(linkplan_eth_dhcp(a, &dhcp) == LINKPLAN_OK && dhcp == 1);
    /* With no instance set, the output is still written, as 0, replacing the 9. */
    CHECK(linkplan_eth_instance(a, &has, &instance) == LINKPLAN_OK && has == 0 && instance == 0);
    CHECK(linkplan_eth_set_instance(b, 1, 3) == LINKPLAN_OK);
    CHECK(linkplan_eth_instance(a, &has, &instance) == LINKPLAN_OK && has == 1 && instance == 3);
    CHECK(linkplan_eth_route_v4(a, &text) == LINKPLAN_OK && c_check_same(text, "0.0.0.0"));

    CHECK(linkplan_ip_create_v6("fe80::1", 10, &ip) == LINKPLAN_OK);
    CHECK(linkplan_eth_ip_insert(b, 0, ip) == LINKPLAN_OK);
    /* The prefix is changed after the insertion and through the old handle, so it reaches the list
       only if the record is shared. */
    CHECK(linkplan_ip_set_prefix(ip, 64) == LINKPLAN_OK);
    /* Frees this handle's share alone; the record stays alive in the interface's list and is
       fetched again through the other handle. */
    linkplan_ip_free(ip);
    ip = NULL;
    CHECK(linkplan_eth_ip_at(a, 0, &ip) == LINKPLAN_OK);
    CHECK(linkplan_ip_prefix(ip, &prefix) == LINKPLAN_OK && prefix == 64);
    CHECK(linkplan_ip_ip4(ip, &text) == LINKPLAN_OK && c_check_same(text, ""));
    /* Each text is compared before the next call on the handle, because the handle keeps only the
       string it last gave out. */
    CHECK(linkplan_ip_ip6(ip, &text) == LINKPLAN_OK && c_check_same(text, "fe80::1"));
    CHECK(linkplan_ip_set_ip4(ip, "10.0.0.1") == LINKPLAN_OK);
    CHECK(linkplan_ip_set_ip6(ip, "") == LINKPLAN_OK);
    CHECK(linkplan_ip_ip4(ip, &text) == LINKPLAN_OK && c_check_same(text, "10.0.0.1"));
    linkplan_ip_free(ip);

    CHECK(linkplan_netcfg_eth_remove(cfg, 0) == LINKPLAN_OK);
    /* The list has let go of the record, but b still holds a share, so its fields can be read. */
    CHECK(linkplan_eth_driver(b, &text) == LINKPLAN_OK && c_check_same(text, "eth0"));
    CHECK(linkplan_netcfg_eth_count(cfg, &count) == LINKPLAN_OK && count == 0);
    /* Removing the last record leaves a count of 0; this call with 0 takes the list itself away,
       which has_eth_list then confirms. */
    CHECK(linkplan_netcfg_reset_eth_list(cfg, 0) == LINKPLAN_OK);
    CHECK(linkplan_netcfg_has_eth_list(cfg, &has) == LINKPLAN_OK && has == 0);
    linkplan_netcfg_free(cfg);
    /* The records outlive the model. */
    CHECK(linkplan_eth_set_driver(a, "eth1") == LINKPLAN_OK);
    /* a and b still lead to one record after both the list and the model are gone. */
    CHECK(linkplan_eth_driver(b, &text) == LINKPLAN_OK && c_check_same(text, "eth1"));
    linkplan_eth_free(a);
    linkplan_eth_free(b);
}

/* sysctl0.cfg into a record of the host's, and without one. */
static void sysctl0_read_into_a_record(void) {
    linkplan_netcfg* cfg = model();
    linkplan_eth* eth = NULL;
    const char* text = NULL;
    if (cfg == NULL) return;
    /* The record is the host's own and is never put into the model's list; the read fills its host
       and domain. */
    CHECK(linkplan_eth_create("ie1g9", &eth) == LINKPLAN_OK);
    CHECK(linkplan_netcfg_read_sysctl0(cfg, NODE_CYCLE_SPARE_NODE, eth) == LINKPLAN_OK);
    CHECK(linkplan_eth_host(eth, &text) == LINKPLAN_OK && c_check_same(text, "rtnode"));
    CHECK(linkplan_eth_domain(eth, &text) == LINKPLAN_OK && c_check_same(text, "lab.example"));
    /* NULL is let through to the library here, so the status is REJECTED and not the
       INVALID_ARGUMENT of a missing argument. */
    CHECK(linkplan_netcfg_read_sysctl0(cfg, NODE_CYCLE_SPARE_NODE, NULL) == LINKPLAN_REJECTED);
    CHECK(linkplan_netcfg_read_sysctl0(cfg, "NoSuchNode", eth) == LINKPLAN_FILE_FAILED);
    CHECK_TEXT(c_check_holds(linkplan_netcfg_error(cfg), "sysctl0.cfg"), linkplan_netcfg_error(cfg),
               "... sysctl0.cfg ...");
    linkplan_eth_free(eth);
    linkplan_netcfg_free(cfg);
}

/* NULL handles and pointers, indexes past the end: a status and a message
 * naming the function, kept by the handle or else by the thread. */
static void bad_arguments_are_reported_not_crashed_on(void) {
    linkplan_netcfg* cfg = model();
    linkplan_eth* eth = NULL;
    linkplan_ip* ip = NULL;
    if (cfg == NULL) return;
    /* Without a handle there is nowhere to keep the message but the thread's slot, so it is read
       with linkplan_thread_error. */
    CHECK(linkplan_netcfg_read(NULL, "NodeA") == LINKPLAN_INVALID_ARGUMENT);
    CHECK_TEXT(c_check_same(linkplan_thread_error(), "linkplan_netcfg_read: cfg is NULL"),
               linkplan_thread_error(), "linkplan_netcfg_read: cfg is NULL");
    CHECK(linkplan_netcfg_create(NULL) == LINKPLAN_INVALID_ARGUMENT);
    /* A failed creation must leave the output as it was, still NULL. */
    CHECK(linkplan_eth_create(NULL, &eth) == LINKPLAN_INVALID_ARGUMENT && eth == NULL);
    CHECK(linkplan_version() == LINKPLAN_VERSION_NUMBER);
    CHECK(linkplan_eth_create("eth0", &eth) == LINKPLAN_OK);
    /* A success without a handle clears the thread's message, as one on a handle clears the
       handle's. */
    CHECK(c_check_same(linkplan_thread_error(), ""));

    CHECK(linkplan_netcfg_read(cfg, NULL) == LINKPLAN_INVALID_ARGUMENT);
    /* eth already holds a live handle. The failed call must not overwrite it, since the calls
       below use it and it is freed at the end. */
    CHECK(linkplan_netcfg_eth_at(cfg, 0, &eth) == LINKPLAN_INVALID_ARGUMENT);
    CHECK_TEXT(c_check_same(linkplan_netcfg_error(cfg),
                            "linkplan_netcfg_eth_at: index 0 is past the 0 interfaces"),
               linkplan_netcfg_error(cfg), "linkplan_netcfg_eth_at: index 0 is past the 0 ...");
    /* Inserting at the count itself appends, so 0 would be valid in this empty list and 1 is the
       first index refused. */
    CHECK(linkplan_netcfg_eth_insert(cfg, 1, eth) == LINKPLAN_INVALID_ARGUMENT);
    CHECK(linkplan_netcfg_eth_remove(cfg, 0) == LINKPLAN_INVALID_ARGUMENT);
    CHECK(linkplan_netcfg_set_directory(cfg, NULL) == LINKPLAN_INVALID_ARGUMENT);
    CHECK(linkplan_eth_ip_at(eth, 0, &ip) == LINKPLAN_INVALID_ARGUMENT);
    CHECK(c_check_holds(linkplan_eth_error(eth), "past the 0 addresses"));
    CHECK(linkplan_eth_set_host(eth, NULL) == LINKPLAN_INVALID_ARGUMENT);
    CHECK(linkplan_eth_ip_insert(eth, 0, NULL) == LINKPLAN_INVALID_ARGUMENT);
    CHECK(linkplan_ip_prefix(NULL, NULL) == LINKPLAN_INVALID_ARGUMENT);
    /* Asking for the error of no handle gives an empty text rather than NULL, so a host can print
       it unchecked. */
    CHECK(c_check_same(linkplan_netcfg_error(NULL), ""));
    /* Freeing NULL does nothing, as with free, so hosts can clean up without testing each handle. */
    linkplan_netcfg_free(NULL);
    linkplan_eth_free(NULL);
    linkplan_ip_free(NULL);
    linkplan_preview_free(NULL);
    linkplan_dropped_free(NULL);
    linkplan_eth_free(eth);
    linkplan_netcfg_free(cfg);
}

int main(int argc, char** argv) {
    /* A name here is what the command line takes to pick a case, so a new case needs an entry to
       be run at all. */
    static const c_check_case cases[] = {
        {"version", version},
        {"node_cycle_writes_what_the_cpp_api_writes", node_cycle_writes_what_the_cpp_api_writes},
        {"dropped_lines_are_named_with_their_numbers", dropped_lines_are_named_with_their_numbers},
        {"write_error_keeps_its_message_and_writes_nothing",
         write_error_keeps_its_message_and_writes_nothing},
        {"rejections_keep_the_library_messages", rejections_keep_the_library_messages},
        {"unreadable_node_is_a_file_failure", unreadable_node_is_a_file_failure},
        {"records_are_shared_with_the_list", records_are_shared_with_the_list},
        {"sysctl0_read_into_a_record", sysctl0_read_into_a_record},
        {"bad_arguments_are_reported_not_crashed_on", bad_arguments_are_reported_not_crashed_on},
    };
    /* Status 2 marks a wrong call. The directory is required; the case names after it are
       optional. */
    if (argc < 2) {
        fprintf(stderr, "usage: %s <work directory/> [case...]\n", argv[0]);
        return 2;
    }
    work_dir = argv[1];
    /* Skips the program name and the directory: with "test w/ version", argc is 3, so one name is
       passed, starting at argv[2]. */
    return c_check_run(argc - 2, argv + 2, cases, sizeof cases / sizeof cases[0]);
}
