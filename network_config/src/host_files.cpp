/*
 * Builds the bytes of the two host name files and reads the names back from the lines of a
 * sysctl0.cfg. The bytes are returned, not written to disk, and ParseSysctl0 takes lines already
 * split.
 */
#include "host_files.h"

#include "messages.h"
#include "text_rules.h"
#include "unicode.h"

namespace Linkplan::detail {

namespace {

// UTF-8 as it stands; a malformed sequence becomes U+FFFD.
std::string_view Utf8(const std::string& text, std::string& repaired) {
    // The view points into text or into repaired, so both must outlive its use; each name
    // therefore has its own buffer in the caller.
    if (IsValidUtf8(text)) return text;
    repaired = Utf8Sanitize(text);
    return repaired;
}

}  // namespace

std::string Sysctl0Bytes(const EthInfo& eth) {
    std::string host;
    std::string domain;
    std::string text = "kern.hostname=";
    text.append(Utf8(eth.strHost, host)).append("\nkern.domainname=");
    text.append(Utf8(eth.strDomain, domain)).append("\n\r\n");
    return text;
}

const std::string& SysctlBytes() {
    static const std::string bytes =
        "#\n"
        "#Set the hostname\n"
        "#kern.hostname=node1\n"
        "# Set the domainname\n"
        "#kern.domainname=example.local\n"
        "\r\n";
    return bytes;
}

void ParseSysctl0(const std::vector<std::string>& lines, EthInfo* eth, const std::string& source) {
    std::vector<std::string_view> pieces;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (PrefixMatch(line, "#")) continue;
        std::string EthInfo::*field = nullptr;
        if (PrefixMatch(line, "kern.hostname")) {
            field = &EthInfo::strHost;
        } else if (PrefixMatch(line, "kern.domainname")) {
            field = &EthInfo::strDomain;
        } else {
            continue;
        }
        // Only the text between the first and second equals sign counts: "kern.hostname=a=b"
        // stores "a", and "kern.hostname=" stores an empty name.
        Split(line, '=', pieces);
        if (pieces.size() < 2) continue;
        // Tested only once there is a value to store, so a null eth is accepted for lines without
        // names.
        if (eth == nullptr) {
            Fail(AtLine(source, i + 1),
                 "no interface record to receive the name (eiCurrent is null)");
        }
        eth->*field = std::string(pieces[1]);
    }
}

}  // namespace Linkplan::detail
