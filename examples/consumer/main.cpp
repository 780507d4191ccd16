// Builds against the installed Linkplan package: applies a parameter to an
// empty model and checks that the library's exception type reaches the host.
#include <Linkplan/net_cfg.h>

#include <cstdio>

int main() {
    Linkplan::NetCfg cfg;
    cfg.fnCheck_Parameter({"driver:eth0;ipv4:192.0.2.10;netmask:255.255.255.0"});
    if (!cfg.liaEth || cfg.liaEth->size() != 1) return 1;
    try {
        cfg.fnCheck_Parameter({"driver:eth0;dhcp:300"});
        return 1;
    } catch (const Linkplan::Error& e) {
        std::printf("consumer: linked Linkplan; error as expected: %s\n", e.what());
    }
    return 0;
}
