#ifndef LINKPLAN_C_TESTING_NODE_CYCLE_H
#define LINKPLAN_C_TESTING_NODE_CYCLE_H

/* The node cycle that the C++ reference, the C test and the C# test each
 * run on their own copy of examples/node (named NODE_CYCLE_NODE), through
 * their own interface, so that the files they write can be compared byte
 * for byte:
 *   1. read the node;
 *   2. apply NODE_CYCLE_PARAMS in one call;
 *   3. edit the first interface: default route, host and domain name; the
 *      net mask of its first address; remove its second address; append the
 *      IPv6 address NODE_CYCLE_IP6 / NODE_CYCLE_PREFIX;
 *   4. make interface NODE_CYCLE_NEW_DRIVER with the IPv4 address
 *      NODE_CYCLE_NEW_IP4 / NODE_CYCLE_NEW_NETMASK and insert it at index 1;
 *   5. remove the last interface (NODE_CYCLE_REMOVED_DRIVER, which the
 *      parameters made);
 *   6. write the node.
 * Plain C, so that the C test includes it as well. */

#define NODE_CYCLE_NODE "NodeA"
#define NODE_CYCLE_PARAM_COUNT 3
#define NODE_CYCLE_PARAMS                                                                   \
    {                                                                                       \
        "driver:ie1g1;ipv4:192.0.2.20;netmask:255.255.255.0;dhcp:0", "driver:ie1g2;dhcp:1", \
            "driver:ie1g4;ipv4:203.0.113.4;netmask:255.255.255.0"                           \
    }
#define NODE_CYCLE_ROUTE "192.0.2.1"
#define NODE_CYCLE_HOST "nodea"
#define NODE_CYCLE_DOMAIN "example.test"
#define NODE_CYCLE_NETMASK "255.255.0.0"
#define NODE_CYCLE_IP6 "2001:db8::20"
#define NODE_CYCLE_PREFIX 64
#define NODE_CYCLE_NEW_DRIVER "ie1g3"
#define NODE_CYCLE_NEW_IP4 "198.51.100.3"
#define NODE_CYCLE_NEW_NETMASK "255.255.255.0"
#define NODE_CYCLE_REMOVED_DRIVER "ie1g4"

/* The work directory that the reference prepares (each path ends with a
 * separator, as the library's configuration directory does): */
#define NODE_CYCLE_REFERENCE_DIR "ref/"  /* the node as the C++ API wrote it */
#define NODE_CYCLE_FILES "ref/files.txt" /* the names in its etc directory */
#define NODE_CYCLE_C_DIR "c/"            /* a fresh copy for the C test */
#define NODE_CYCLE_CS_DIR "cs/"          /* a fresh copy for the C# test */
/* Beside each copy: a second copy of the sample for the error cases, a
 * node whose script is malformed in line 2, and one whose line 2 is a
 * command of another tool, which a write drops. */
#define NODE_CYCLE_SPARE_NODE "Spare"
#define NODE_CYCLE_BROKEN_NODE "Broken"
#define NODE_CYCLE_BROKEN_LINE "ifconfig.rta ie1g0 inet"
#define NODE_CYCLE_FOREIGN_NODE "Foreign"
#define NODE_CYCLE_FOREIGN_LINE "ping.rta -c 1 192.0.2.1"
/* A node that no copy holds: the lock tests make its etc directory. */
#define NODE_CYCLE_LOCK_NODE "Locked"

#endif
