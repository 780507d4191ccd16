// The host name file reader (fnRead_sysctl0) on the bytes of a sysctl0.cfg in
// any encoding, with a record and with none; then the names read are written
// as the writer writes the file and read again: they must come back.
//
// Names always round-trip: a value is the text between the first and the
// second "=" of its line, so it never holds "=" or a line end, and the file is
// written in UTF-8, which the reader takes when the bytes are valid UTF-8.
// Only a NUL is left out: the writer refuses such a name.

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

#include "Linkplan/error.h"
#include "Linkplan/net_cfg.h"
#include "host_files.h"
#include "linkplan_fuzz.h"
#include "linkplan_temp_dir.h"

using namespace Linkplan;
using namespace linkplan_fuzz;

namespace {

void Put(const std::string& bytes) {
    static const auto file = [] {
        const auto etc = TempRoot() / "N" / "etc";
        std::filesystem::create_directories(etc);
        return etc / "sysctl0.cfg";
    }();
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

NetCfg& Cfg() {
    static NetCfg cfg = [] {
        NetCfg c;
        c.INtimeCfgPath(TempRoot().string() + "/");
        c.DebugOutput([](std::string_view) { Finding("the file could not be read"); });
        return c;
    }();
    return cfg;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    Put(bytes);
    NetCfg& cfg = Cfg();

    // Two records with different names show whether the file stores a name.
    auto eth = std::make_shared<EthInfo>("eth0");
    auto other = std::make_shared<EthInfo>("eth0");
    eth->strHost = eth->strDomain = "a";
    other->strHost = other->strDomain = "b";
    Expect(cfg.fnRead_sysctl0("N", eth) && cfg.fnRead_sysctl0("N", other),
           "fnRead_sysctl0 failed on a readable file");
    const bool named = eth->strHost != "a" || eth->strDomain != "a" || other->strHost != "b" ||
                       other->strDomain != "b";

    // With no record, a file that names something must raise Error and one
    // that names nothing must not.
    bool raised = false;
    try {
        cfg.fnRead_sysctl0("N", nullptr);
    } catch (const Error&) {
        raised = true;
    }
    Expect(raised == named, "with a null record, Error does not match a name to store");

    if (BreaksLine(eth->strHost) || BreaksLine(eth->strDomain)) return 0;
    Put(detail::Sysctl0Bytes(*eth));
    auto back = std::make_shared<EthInfo>("eth0");
    Expect(cfg.fnRead_sysctl0("N", back), "fnRead_sysctl0 failed on a written file");
    Expect(back->strHost == eth->strHost && back->strDomain == eth->strDomain,
           "a host or domain name changed on the round trip");
    return 0;
}
