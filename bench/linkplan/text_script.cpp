/*
 * Turns script bytes into interface records and back, with Parse as the shared first half.
 * RoundTripScript supplies input that has been written, parsed and written again. ReadsBackTheSame
 * compares such a script with what both forms of generating give.
 */
#include "text_script.h"

#include <map>

#include "node_model.h"
#include "script_format.h"
#include "script_reader.h"
#include "text_rules.h"

namespace linkplan_bench {

namespace {

using Linkplan::detail::Fallback;

const std::string kSource = "netload.cfg";

}  // namespace

EthList Parse(const std::string& script) {
    EthList list;
    std::string decoded;
    Linkplan::detail::ParseScriptText(
        Linkplan::detail::DecodedText(script, Fallback::kAnsi, decoded), list, kSource);
    return list;
}

const std::string& RoundTripScript(int count) {
    // A std::map keeps its elements in place, so references returned earlier stay valid when
    // another count is added.
    static std::map<int, std::string> scripts;
    std::string& script = scripts[count];
    if (script.empty()) {
        const auto first = Linkplan::detail::LinesToAnsiBytes(
            Linkplan::detail::ScriptLines(MakeInterfaces(count)));
        script = Linkplan::detail::ScriptBytes(Parse(first));
    }
    return script;
}

Linkplan::detail::ByteBuffer RoundTrip(const std::string& script) {
    return Linkplan::detail::MakeScript(Parse(script)).bytes;
}

bool ReadsBackTheSame(const std::string& script) {
    const EthList list = Parse(script);
    // One parse serves both forms; the line form is not built when the bytes already differ.
    return Linkplan::detail::ScriptBytes(list) == script &&
           Linkplan::detail::LinesToAnsiBytes(Linkplan::detail::ScriptLines(list)) == script;
}

}  // namespace linkplan_bench
