#pragma once

// Internal access to the model classes for the library's own operations.

#include "Linkplan/net_cfg.h"

namespace Linkplan::detail {

struct ModelAccess {
    using Names = EthInfo::DefaultNames;

    // The names for a computer name: its pieces split at "-", else at "_",
    // else the computer name and the user's name (asked for only then).
    static Names NamesFor(std::string_view computer, const std::function<std::string()>& user);

    // The default host and domain name of a new interface, from the
    // computer's name (and the user's name when it has neither "-" nor "_").
    static Names DefaultNames();

    // A new interface with constructor defaults and the given names, so that
    // an operation creating many interfaces asks the system only once. The
    // record is built here (its constructor is private) and moved into a
    // single allocation with its count.
    static std::shared_ptr<EthInfo> NewEth(std::string driver, const Names& names) {
        return std::make_shared<EthInfo>(EthInfo(std::move(driver), names));
    }

    // The text of an address record set from views into a line, so that the
    // reader copies each value once, straight into the record.
    static void SetV4(IPInfo& ip, std::string_view address, std::string_view mask) {
        ip.strIPv4.assign(address);
        ip.strNetMask.assign(mask);
    }
    static void SetV6(IPInfo& ip, std::string_view address) { ip.strIPv6.assign(address); }

    // The sysctl0.cfg that the last read found but could not read, as
    // composed; empty when there is none.
    static const std::string& Sysctl0Unread(const NetCfg& cfg) { return cfg.strSysctl0Unread; }
};

// Creates the default names on first use, then hands out the same.
class LazyNames {
  public:
    const ModelAccess::Names& get() {
        if (!names_) names_ = ModelAccess::DefaultNames();
        return *names_;
    }

  private:
    std::optional<ModelAccess::Names> names_;
};

}  // namespace Linkplan::detail
