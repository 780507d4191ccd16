/* The Linkplan example of examples/linkplan/ in C, through the C interface:
 * reads a node, changes it once with a parameter string and once by editing
 * a record of the model, writes it back and reports blRemnant.
 *
 *     linkplan_c_example <configuration directory/> <node> */
#include <Linkplan/linkplan_c.h>
#include <stdio.h>

static void LINKPLAN_CALL print_debug(void* context, const char* line, size_t size) {
    (void)context;
    (void)size;
    fprintf(stderr, "linkplan: %s\n", line);
}

int main(int argc, char** argv) {
    const char* params[] = {"driver:ie1g1;ipv4:192.0.2.20;netmask:255.255.255.0;dhcp:0"};
    linkplan_netcfg* cfg = NULL;
    linkplan_eth* first = NULL;
    size_t count = 0;
    int remnant = 0;
    linkplan_status status;
    if (argc != 3) {
        fprintf(stderr, "usage: %s <configuration directory/> <node>\n", argv[0]);
        return 2;
    }
    if (linkplan_netcfg_create(&cfg) != LINKPLAN_OK) {
        fprintf(stderr, "linkplan: %s\n", linkplan_thread_error());
        return 1;
    }
    /* Every call gives a status; the first failure stops the chain, and its
     * message (file and line, parameter, interface) stays with cfg. */
    status = linkplan_netcfg_set_directory(cfg, argv[1]);
    if (status == LINKPLAN_OK) status = linkplan_netcfg_set_debug_output(cfg, print_debug, NULL);
    if (status == LINKPLAN_OK) status = linkplan_netcfg_read(cfg, argv[2]);
    if (status == LINKPLAN_OK) status = linkplan_netcfg_check_parameters(cfg, params, 1);
    if (status == LINKPLAN_OK) status = linkplan_netcfg_eth_at(cfg, 0, &first);
    if (status == LINKPLAN_OK) {
        /* The record is the model's: the first interface's default route. */
        status = linkplan_eth_set_route_v4(first, "192.0.2.1");
        if (status != LINKPLAN_OK) fprintf(stderr, "linkplan: %s\n", linkplan_eth_error(first));
    }
    if (status == LINKPLAN_OK) status = linkplan_netcfg_write(cfg, argv[2], &remnant);
    if (status == LINKPLAN_OK) status = linkplan_netcfg_eth_count(cfg, &count);
    if (status == LINKPLAN_OK) {
        printf("wrote %s: %lu interfaces, blRemnant %s\n", argv[2], (unsigned long)count,
               remnant ? "true" : "false");
    } else if (linkplan_netcfg_error(cfg)[0] != '\0') {
        fprintf(stderr, "linkplan: %s\n", linkplan_netcfg_error(cfg));
    }
    linkplan_eth_free(first);
    linkplan_netcfg_free(cfg);
    return status == LINKPLAN_OK ? 0 : 1;
}
