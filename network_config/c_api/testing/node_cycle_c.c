/*
 * Applies the node cycle's edits to a loaded model through C calls alone. Each STEP stores the
 * status and jumps to done at the first failure; edits made before it stay in the model. The
 * handles start as NULL so that done can free all six, whichever step was reached.
 */
#include "testing/node_cycle_c.h"

#include <string.h>

#include "testing/node_cycle.h"

/* Stops at the first failed call. */
#define STEP(call)                            \
    do {                                      \
        status = (call);                      \
        if (status != LINKPLAN_OK) goto done; \
    } while (0)

linkplan_status node_cycle_change_c(linkplan_netcfg* cfg) {
    const char* params[] = NODE_CYCLE_PARAMS;
    linkplan_status status = LINKPLAN_OK;
    linkplan_eth* first = NULL;
    linkplan_eth* added = NULL;
    linkplan_eth* last = NULL;
    linkplan_ip* ip = NULL;
    linkplan_ip* address = NULL;
    linkplan_ip* ip6 = NULL;
    const char* driver = NULL;
    size_t count = 0;

    STEP(linkplan_netcfg_check_parameters(cfg, params, NODE_CYCLE_PARAM_COUNT));

    STEP(linkplan_netcfg_eth_at(cfg, 0, &first));
    STEP(linkplan_eth_set_route_v4(first, NODE_CYCLE_ROUTE));
    STEP(linkplan_eth_set_host(first, NODE_CYCLE_HOST));
    STEP(linkplan_eth_set_domain(first, NODE_CYCLE_DOMAIN));
    STEP(linkplan_eth_ip_at(first, 0, &ip));
    STEP(linkplan_ip_set_netmask(ip, NODE_CYCLE_NETMASK));
    STEP(linkplan_eth_ip_remove(first, 1));
    STEP(linkplan_ip_create_v6(NODE_CYCLE_IP6, NODE_CYCLE_PREFIX, &ip6));
    /* Read after the removal, so count is one past the last address and the insert appends. */
    STEP(linkplan_eth_ip_count(first, &count));
    STEP(linkplan_eth_ip_insert(first, count, ip6));

    STEP(linkplan_eth_create(NODE_CYCLE_NEW_DRIVER, &added));
    STEP(linkplan_ip_create_v4(NODE_CYCLE_NEW_IP4, NODE_CYCLE_NEW_NETMASK, &address));
    STEP(linkplan_eth_ip_insert(added, 0, address));
    STEP(linkplan_netcfg_eth_insert(cfg, 1, added));

    STEP(linkplan_netcfg_eth_count(cfg, &count));
    /* The interface inserted above makes count at least 1, so count - 1 cannot wrap around. */
    STEP(linkplan_netcfg_eth_at(cfg, count - 1, &last));
    STEP(linkplan_eth_driver(last, &driver));
    if (strcmp(driver, NODE_CYCLE_REMOVED_DRIVER) != 0) {
        status = LINKPLAN_INTERNAL;
        goto done;
    }
    STEP(linkplan_netcfg_eth_remove(cfg, count - 1));
/* Success falls through to here too. Only handles are freed; the inserted addresses stay in their
   interfaces. */
done:
    linkplan_ip_free(ip);
    linkplan_ip_free(ip6);
    linkplan_ip_free(address);
    linkplan_eth_free(first);
    linkplan_eth_free(added);
    linkplan_eth_free(last);
    return status;
}
