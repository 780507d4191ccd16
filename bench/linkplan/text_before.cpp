/*
 * Cuts a script into strings, one per line, and passes them to the library's parser and generator.
 * LF, CR and CRLF each end a line. The strings live in RoundTripBefore until the generated bytes
 * are made.
 */
#include "text_before.h"

#include <cstring>
#include <string_view>

#include "node_model.h"
#include "script_format.h"
#include "script_reader.h"

namespace linkplan_bench {

std::vector<std::string> LinesAsStrings(const std::string& bytes) {
    std::vector<std::string> lines;
    if (bytes.empty()) return lines;
    std::size_t count = 1;
    for (const char c : bytes) count += c == '\n' ? 1 : 0;
    lines.reserve(count);
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    auto next = [end](const char* from, char c) {
        const void* hit = std::memchr(from, c, static_cast<std::size_t>(end - from));
        return hit == nullptr ? end : static_cast<const char*>(hit);
    };
    // lf and cr hold the next break of each kind, or end, and are searched again only once passed,
    // so text without CR is scanned for it once.
    const char* lf = next(p, '\n');
    const char* cr = next(p, '\r');
    for (;;) {
        const char* e = lf < cr ? lf : cr;
        lines.emplace_back(p, e);
        if (e == end) break;
        p = e + 1;
        if (*e == '\r' && p < end && *p == '\n') ++p;
        // A final break adds no empty line: "a" and LF give one line.
        if (p == end) break;
        if (lf < p) lf = next(p, '\n');
        if (cr < p) cr = next(p, '\r');
    }
    return lines;
}

Linkplan::detail::ByteBuffer RoundTripBefore(const std::string& script) {
    const std::vector<std::string> lines = LinesAsStrings(script);
    EthList list;
    Linkplan::detail::ParseScript(lines, list, "netload.cfg");
    return Linkplan::detail::MakeScript(list).bytes;
}

}  // namespace linkplan_bench
