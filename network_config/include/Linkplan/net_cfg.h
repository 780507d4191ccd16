#pragma once

/// \file
/// The model of a node's network configuration and the operations on its
/// files.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Linkplan/error.h"
#include "Linkplan/export.h"

namespace Linkplan {

namespace detail {
struct ModelAccess;
}

/// One address of an interface: IPv4 with net mask, or IPv6 with prefix length.
///
/// Every value is text, stored exactly as set; nothing is checked or
/// normalised. An entry is IPv6 exactly when `IP6()` is not empty.
class LINKPLAN_EXPORT IPInfo {
  public:
    /// IPv4 entry with address and net mask "0.0.0.0".
    IPInfo();
    /// IPv4 entry.
    IPInfo(std::string strIP, std::string strNetMask);
    /// IPv6 entry; address and net mask of IPv4 stay empty.
    IPInfo(std::string strIP6, std::uint8_t ucPrefix);

    /// The IPv4 address, as text; empty for an IPv6 entry.
    const std::string& IP4() const { return strIPv4; }
    /// Sets the IPv4 address to \p NewIPv4, unchecked.
    void IP4(std::string NewIPv4) { strIPv4 = std::move(NewIPv4); }
    /// The IPv6 address, as text; empty for an IPv4 entry.
    const std::string& IP6() const { return strIPv6; }
    /// Sets the IPv6 address to \p NewIPv6, unchecked; a non-empty value
    /// makes the entry an IPv6 entry.
    void IP6(std::string NewIPv6) { strIPv6 = std::move(NewIPv6); }
    /// The IPv6 prefix length; 0 for an IPv4 entry.
    std::uint8_t Prefix() const { return byPrefix; }
    /// Sets the IPv6 prefix length to \p ucPrefix, unchecked.
    void Prefix(std::uint8_t ucPrefix) { byPrefix = ucPrefix; }
    /// The IPv4 net mask, as text ("255.255.255.0").
    const std::string& NetMask() const { return strNetMask; }
    /// Sets the IPv4 net mask to \p NewNetMask, unchecked.
    void NetMask(std::string NewNetMask) { strNetMask = std::move(NewNetMask); }

    /// Releases nothing beyond memory; kept for hosts that call it.
    void Dispose() {}

  protected:
    /// Storage of `IP4()`.
    std::string strIPv4;
    /// Storage of `IP6()`.
    std::string strIPv6;
    /// Storage of `Prefix()`.
    std::uint8_t byPrefix = 0;
    /// Storage of `NetMask()`.
    std::string strNetMask;

  private:
    friend struct detail::ModelAccess;
};

/// One Ethernet interface of a node, identified by its driver name.
class LINKPLAN_EXPORT EthInfo {
  public:
    /// New interface: no addresses, DHCP off, default route "0.0.0.0", no
    /// instance number, host and domain name derived from the computer's name
    /// (split at "-", else at "_", else computer name and user name).
    explicit EthInfo(std::string DriverName);

    /// Name of the interface in the node's network stack; every lookup
    /// compares it by exact match.
    std::string strDriver;
    /// Instance number; no operation of the library sets or reads it.
    std::optional<std::uint8_t> byInstance;

  protected:
    /// Storage of `RouteV4()`.
    std::string strRouteV4;

  public:
    /// The interface's addresses in script order; records are shared.
    std::vector<std::shared_ptr<IPInfo>> IPs;
    /// The interface gets its address from a DHCP client started for it.
    bool blDHCP = false;
    /// Host name of the node; the first interface's is written to
    /// sysctl0.cfg.
    std::string strHost;
    /// Domain name of the node; the first interface's is written to
    /// sysctl0.cfg.
    std::string strDomain;

    /// IPv4 default gateway; exactly "0.0.0.0" means no default route.
    const std::string& RouteV4() const { return strRouteV4; }
    /// Sets the IPv4 default gateway to \p NewRouteV4, unchecked;
    /// "0.0.0.0" removes the default route at the next write.
    void RouteV4(std::string NewRouteV4) { strRouteV4 = std::move(NewRouteV4); }

    /// Releases nothing beyond memory; kept for hosts that call it.
    void Dispose() {}

  private:
    friend struct detail::ModelAccess;
    struct DefaultNames {
        std::string host;
        std::string domain;
    };
    EthInfo(std::string DriverName, const DefaultNames& names);
};

/// Receives one line for each file failure that an operation catches.
using DebugSink = std::function<void(std::string_view line)>;

/// The network configuration of one node and the operations that read,
/// change and write its files.
///
/// Strings of the model are UTF-8. A file is written in its own encoding (the
/// ANSI code page for netload.cfg, UTF-8 for the host name files), and an
/// invalid UTF-8 sequence in a value becomes that encoding's replacement: "?"
/// in the ANSI code page, U+FFFD in UTF-8. Memory running out inside an
/// operation raises `Error` saying so, with the model as any other error
/// leaves it. Writers that read, change and write a node while others may do
/// the same hold its `NodeLock` from the read to the end of the write.
///
/// Calling order: create; optionally set `INtimeCfgPath`; `fnRead_Net7Cfg`;
/// change the model with `fnCheck_Parameter` or directly; `fnWrite_Net7Cfg`.
/// A node's file F lies at configuration directory + node + "\" + "etc\" + F,
/// composed as plain text. On Linux the composed text is mapped onto the file
/// system when a file is opened: "\" becomes "/" and a leading drive letter
/// with its colon is dropped.
class LINKPLAN_EXPORT NetCfg {
  public:
    /// Takes the configuration directory from the environment variable
    /// "INTIMECFG", or "C:\ProgramData\TenAsys\INtime\" when it is unset.
    ///
    /// ```
    /// Linkplan::NetCfg cfg;
    /// cfg.INtimeCfgPath("C:\\nodes\\");  // or the nodes' folder, with its separator
    /// ```
    NetCfg();

    /// Configuration directory: holds one sub-directory per node; expected to
    /// end with a separator, nothing adds one.
    std::string strINtimeCfg;
    /// Sub-directory of a node that holds its network files: "etc\".
    std::string strEtc;
    /// File name of the start-up script: "netload.cfg".
    std::string strNet7CfgFile;
    /// Lines of the start-up script as last read; absent until a read succeeds.
    std::optional<std::vector<std::string>> aryNetload;
    /// The node's interfaces in script order; absent until a read or the
    /// parameter step creates it.
    std::optional<std::vector<std::shared_ptr<EthInfo>>> liaEth;
    /// Not used by any operation of the library.
    std::optional<std::vector<std::string>> liaEth6;

    /// The configuration directory, `strINtimeCfg`.
    const std::string& INtimeCfgPath() const { return strINtimeCfg; }
    /// Sets the configuration directory to \p NewPath, which should end with
    /// a separator; nothing is checked and no file is touched.
    void INtimeCfgPath(std::string NewPath) { strINtimeCfg = std::move(NewPath); }

    /// Where file failures are described, one line each. An empty function
    /// (the default) is the platform's channel: syslog at LOG_DEBUG on Linux,
    /// the debugger output on Windows.
    const DebugSink& DebugOutput() const { return debugSink; }
    /// Sends the description of every later file failure to \p NewSink; an
    /// empty function restores the platform's channel.
    void DebugOutput(DebugSink NewSink) { debugSink = std::move(NewSink); }

    /// Reads the node's netload.cfg into `aryNetload` and a new `liaEth`, then
    /// the host and domain name of the first interface from sysctl0.cfg.
    /// The address records of one read share their memory in blocks of about
    /// a hundred; a block is freed with the last of its records, so a record
    /// kept alone keeps its block.
    /// Returns false, with one debug line and the model unchanged, when the
    /// file cannot be read. Raises `Error` for a recognised line that lacks a
    /// piece or has a bad prefix length, and for a script that gives more
    /// interfaces and address records than its size allows (one for every 16
    /// bytes, and 256 more: each address line of a name goes to every
    /// interface of that name, so names listed many times would make the
    /// model of a small file grow without bound); the lines and interfaces
    /// collected before it stay in the model.
    ///
    /// ```
    /// if (!cfg.fnRead_Net7Cfg("NodeA")) return;  // the reason went to DebugOutput
    /// for (const auto& eth : *cfg.liaEth) std::cout << eth->strDriver << '\n';
    /// ```
    bool fnRead_Net7Cfg(std::string_view strNode);

    /// Reads the host and domain name of `eiCurrent` from the node's
    /// sysctl0.cfg. Returns false, with one debug line and `eiCurrent`
    /// unchanged, when the file cannot be read; when it exists but cannot be
    /// read (no access, a sharing conflict, not a regular file), later writes
    /// leave it alone until a read reads it or finds it missing. Raises
    /// `Error` when `eiCurrent` is null and the file holds a name to store.
    bool fnRead_sysctl0(std::string_view strNode, const std::shared_ptr<EthInfo>& eiCurrent);

    /// Applies parameter strings ("driver:eth0;ipv4:...;netmask:...;dhcp:1;
    /// defaultroutev4:..." or "remove:eth0") to the model, creating `liaEth`
    /// if it is absent. Raises `Error` on a piece without its value, a bad
    /// "dhcp" number, a piece with no current interface, or an absent array;
    /// what earlier pieces changed stays changed.
    ///
    /// ```
    /// cfg.fnCheck_Parameter(std::vector<std::string>{
    ///     "driver:ie1g1;ipv4:192.0.2.20;netmask:255.255.255.0;dhcp:0",
    ///     "remove:ie1g2"});
    /// ```
    void fnCheck_Parameter(const std::optional<std::vector<std::string>>& aryParam);
    /// The same for a list written in place:
    /// `cfg.fnCheck_Parameter({"driver:eth0;dhcp:1"})`.
    void fnCheck_Parameter(std::initializer_list<std::string> aryParam);

    /// Writes the node's DHCP client files, sysctl0.cfg (from the first
    /// interface), sysctl.cfg and netload.cfg, each replaced atomically, and
    /// flushes the etc directory once after the last; a missing etc directory
    /// is created. A sysctl0.cfg that the last read found but could not read
    /// is left alone (one debug line). `blRemnant` becomes true when `liaEth`
    /// holds an interface. Returns whether netload.cfg was written and made
    /// durable; the other files are written as far as possible, failures
    /// logged. Raises `Error`, before touching any file, when `liaEth` is
    /// absent, a record is null, a value that a file would hold has CR, LF
    /// or NUL, or a driver name cannot be written in the ANSI code page. The
    /// model is never changed.
    ///
    /// ```
    /// bool blRemnant = false;
    /// if (!cfg.fnWrite_Net7Cfg("NodeA", blRemnant)) std::cerr << "netload.cfg not written\n";
    /// ```
    ///
    /// The whole cycle as a program: examples/linkplan/main.cpp; through the C
    /// interface: examples/c/linkplan_c_example.c.
    bool fnWrite_Net7Cfg(std::string_view strNode, bool& blRemnant);

    /// The description of the last file failure that the last call of
    /// `fnRead_Net7Cfg`, `fnRead_sysctl0` or `fnWrite_Net7Cfg` caught: the
    /// line it sent to the debug output, which names the file and gives the
    /// system's reason. Empty when that call caught none.
    const std::string& LastFileFailure() const { return strLastFailure; }

    /// Releases nothing beyond memory; kept for hosts that call it.
    void Dispose() {}

  private:
    friend struct detail::ModelAccess;
    DebugSink debugSink;
    // The last line the last read or write sent to the debug output.
    std::string strLastFailure;
    // The composed path of a sysctl0.cfg that the last read found but could
    // not read; the write leaves that file alone. Empty otherwise.
    std::string strSysctl0Unread;
};

}  // namespace Linkplan
