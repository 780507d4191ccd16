#ifndef LINKPLAN_C_TESTING_NODE_CYCLE_C_H
#define LINKPLAN_C_TESTING_NODE_CYCLE_C_H

#include <Linkplan/linkplan_c.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Steps 2 to 5 of the node cycle of node_cycle.h on a model that has read
 * the node, through the C interface; the first status that is not
 * LINKPLAN_OK, with the message in the handle that failed. */
linkplan_status node_cycle_change_c(linkplan_netcfg* cfg);

#ifdef __cplusplus
}
#endif

#endif
