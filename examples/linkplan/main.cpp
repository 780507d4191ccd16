// Reads a node's network configuration, changes it once with a parameter
// string and once by editing a record of the model, writes it back and
// reports blRemnant.
//
//     linkplan_example <configuration directory/> <node>
#include <Linkplan/net_cfg.h>

#include <cstdio>
#include <string>
#include <string_view>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <configuration directory/> <node>\n", argv[0]);
        return 2;
    }
    const std::string node = argv[2];

    Linkplan::NetCfg cfg;
    cfg.INtimeCfgPath(argv[1]);  // ends with a separator; nothing adds one
    // File failures are not exceptions: they give false and one line here.
    cfg.DebugOutput([](std::string_view line) {
        std::fprintf(stderr, "linkplan: %.*s\n", static_cast<int>(line.size()), line.data());
    });

    try {
        if (!cfg.fnRead_Net7Cfg(node)) return 1;

        // A parameter string: select (or create) ie1g1, give it a fixed
        // address and turn its DHCP client off.
        cfg.fnCheck_Parameter({"driver:ie1g1;ipv4:192.0.2.20;netmask:255.255.255.0;dhcp:0"});

        // The model itself: the first interface's default route.
        cfg.liaEth->front()->RouteV4("192.0.2.1");

        bool blRemnant = false;
        if (!cfg.fnWrite_Net7Cfg(node, blRemnant)) return 1;
        std::printf("wrote %s: %zu interfaces, blRemnant %s\n", node.c_str(), cfg.liaEth->size(),
                    blRemnant ? "true" : "false");
    } catch (const Linkplan::Error& e) {
        // Malformed content or a value that would break a file; the message
        // names the file and line, the parameter, or the interface.
        std::fprintf(stderr, "linkplan: %s\n", e.what());
        return 1;
    }
    return 0;
}
