/*
 * Encodes one fixed DHCP client text and hands the same stored bytes to its callers.
 */
#include "dhcp_file.h"

#include <vector>

#include "text_rules.h"

namespace Linkplan::detail {

const std::string& DhcpFileBytes() {
    // Built on the first call, even with concurrent callers; returned references stay valid until
    // static destruction at exit.
    static const std::string bytes = LinesToAnsiBytes({
        "#",
        "#",
        "#",
        "request subnet-mask, broadcast-address, time-offset, routers,",
        "\t\t       domain-name, domain-name-servers, host-name;",
        "require subnet-mask;",
        "timeout 60;",
        "retry 60;",
        "select-timeout 0;",
        "initial-interval 1;",
    });
    return bytes;
}

}  // namespace Linkplan::detail
