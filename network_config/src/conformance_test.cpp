// The conformance corpus in network_config/testdata/: one node directory per
// case, run as a host runs a node (read, apply the parameters, write), with
// the expected results and the node's files afterwards compared byte for
// byte. testdata/README.md describes the layout of a case.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "testing/temp_node.h"

namespace Linkplan {
namespace {

namespace fs = std::filesystem;
using testing::TempNode;

// File name -> bytes of a directory; empty when it does not exist.
using Files = std::map<std::string, std::string>;

std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

Files FilesOf(const fs::path& dir) {
    Files files;
    if (!fs::is_directory(dir)) return files;
    for (const auto& entry : fs::directory_iterator(dir))
        files[entry.path().filename().string()] = Slurp(entry.path());
    return files;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
        text.replace(at, from.size(), to);
}

// A parameter line of the corpus: "\\", "\r", "\n", "\0" and "\t" stand for
// the characters that a text file of lines cannot hold plainly.
std::string Unescape(const std::string& line) {
    std::string out;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] != '\\' || i + 1 == line.size()) {
            out += line[i];
            continue;
        }
        switch (line[++i]) {
            case 'r':
                out += '\r';
                break;
            case 'n':
                out += '\n';
                break;
            case '0':
                out += '\0';
                break;
            case 't':
                out += '\t';
                break;
            default:
                out += line[i];
                break;
        }
    }
    return out;
}

// The computer-derived default names of a new interface, which the corpus
// writes as @HOST@ and @DOMAIN@.
struct Defaults {
    std::string host;
    std::string domain;
};

Defaults ComputerDefaults() {
    const EthInfo probe("probe");
    return {probe.strHost, probe.strDomain};
}

std::string Escaped(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (c == '\r') {
            out += "\\r";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\0') {
            out += "\\0";
        } else {
            out += c;
        }
    }
    return out;
}

std::string Placeheld(const std::string& value, const std::string& computer,
                      const char* placeholder) {
    return value == computer ? placeholder : Escaped(value);
}

// One line per interface:
// eth 'driver'[ dhcp] gw=<route> host=<host> domain=<domain>[ <ipv4>/<mask> |
// <ipv6>%<prefix>]...
std::vector<std::string> Model(const NetCfg& cfg, const Defaults& defaults) {
    if (!cfg.liaEth) return {"eth: (absent)"};
    std::vector<std::string> lines;
    for (const auto& eth : *cfg.liaEth) {
        std::string s = "eth: '" + Escaped(eth->strDriver) + "'";
        if (eth->blDHCP) s += " dhcp";
        s += " gw=" + Escaped(eth->RouteV4());
        s += " host=" + Placeheld(eth->strHost, defaults.host, "@HOST@");
        s += " domain=" + Placeheld(eth->strDomain, defaults.domain, "@DOMAIN@");
        for (const auto& ip : eth->IPs) {
            s += " ";
            s += ip->IP6().empty() ? Escaped(ip->IP4()) + "/" + Escaped(ip->NetMask())
                                   : Escaped(ip->IP6()) + "%" + std::to_string(ip->Prefix());
        }
        lines.push_back(s);
    }
    return lines;
}

class Conformance : public ::testing::TestWithParam<std::string> {
  protected:
    static fs::path Root() { return LINKPLAN_TESTDATA_DIR; }
};

TEST_P(Conformance, Case) {
    const fs::path dir = Root() / GetParam();
    const Defaults defaults = ComputerDefaults();
    TempNode node;
    const Files before = FilesOf(dir / "in");
    if (fs::is_directory(dir / "in")) fs::create_directories(node.etc());
    for (const auto& [name, bytes] : before) node.Put(name, bytes);
    if (fs::exists(dir / "readonly")) {
        for (const auto& name : Lines(Slurp(dir / "readonly")))
            fs::permissions(node.etc() / name,
                            fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    }
    const std::string etc = node.etc().string();

    // Each step gives one line of the result; an Error stops the run, as it
    // stops a host.
    std::vector<std::string> result;
    bool stopped = false;
    auto step = [&](const char* name, auto&& action) {
        if (stopped) return;
        try {
            result.push_back(std::string(name) + ": " + action());
        } catch (const Error& e) {
            std::string what = e.what();
            ReplaceAll(what, etc, "$ETC");
            // Windows paths name the file after a backslash.
            ReplaceAll(what, "$ETC\\", "$ETC/");
            result.push_back(std::string(name) + ": error " + what);
            stopped = true;
        }
    };
    step("read", [&] { return std::string(node.Read() ? "true" : "false"); });
    if (fs::exists(dir / "params")) {
        std::vector<std::string> params;
        for (const auto& line : Lines(Slurp(dir / "params"))) params.push_back(Unescape(line));
        step("params", [&] {
            node.cfg.fnCheck_Parameter(params);
            return std::string("ok");
        });
    }
    step("write", [&] {
        bool remnant = false;
        const bool written = node.Write(remnant);
        return std::string(written ? "true" : "false") + " remnant=" + (remnant ? "true" : "false");
    });
    result.push_back("debug: " + std::to_string(node.debug.size()));
    for (auto& line : Model(node.cfg, defaults)) result.push_back(line);
    EXPECT_EQ(result, Lines(Slurp(dir / "expect"))) << "case " << GetParam();

    // The node's files afterwards: out/ when the case has one, else the
    // input files unchanged.
    Files expected = fs::is_directory(dir / "out") ? FilesOf(dir / "out") : before;
    for (auto& [name, bytes] : expected) {
        ReplaceAll(bytes, "@HOST@", defaults.host);
        ReplaceAll(bytes, "@DOMAIN@", defaults.domain);
    }
    const Files actual = FilesOf(node.etc());
    for (const auto& [name, bytes] : expected) {
        const auto found = actual.find(name);
        if (found == actual.end()) {
            ADD_FAILURE() << GetParam() << ": " << name << " was not written";
        } else {
            EXPECT_EQ(found->second, bytes) << GetParam() << ": " << name;
        }
    }
    for (const auto& [name, bytes] : actual) {
        if (!expected.contains(name)) ADD_FAILURE() << GetParam() << ": unexpected file " << name;
    }
}

std::vector<std::string> CaseNames() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(LINKPLAN_TESTDATA_DIR)) {
        if (entry.is_directory()) names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string TestName(const ::testing::TestParamInfo<std::string>& param) {
    std::string name = param.param;
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
}

INSTANTIATE_TEST_SUITE_P(Corpus, Conformance, ::testing::ValuesIn(CaseNames()), TestName);

}  // namespace
}  // namespace Linkplan
