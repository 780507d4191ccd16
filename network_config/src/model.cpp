/*
 * Sets the starting values of the model's records and of the configuration paths. A new EthInfo
 * takes its host and domain from the computer name, or from the computer and user names.
 */
#include "Linkplan/net_cfg.h"
#include "env.h"
#include "model_access.h"
#include "text_rules.h"

namespace Linkplan {

IPInfo::IPInfo() : strIPv4("0.0.0.0"), strNetMask("0.0.0.0") {}

IPInfo::IPInfo(std::string strIP, std::string strNetMask_)
    : strIPv4(std::move(strIP)), strNetMask(std::move(strNetMask_)) {}

IPInfo::IPInfo(std::string strIP6, std::uint8_t ucPrefix)
    : strIPv6(std::move(strIP6)), byPrefix(ucPrefix) {}

// Looks the names up anew for each record; the overload below takes names already found.
EthInfo::EthInfo(std::string DriverName)
    : EthInfo(std::move(DriverName), detail::ModelAccess::DefaultNames()) {}

EthInfo::EthInfo(std::string DriverName, const DefaultNames& names)
    : strDriver(std::move(DriverName)),
      strRouteV4("0.0.0.0"),
      strHost(names.host),
      strDomain(names.domain) {}

NetCfg::NetCfg()
    : strINtimeCfg(
          detail::env::GetVariable("INTIMECFG").value_or("C:\\ProgramData\\TenAsys\\INtime\\")),
      strEtc("etc\\"),
      strNet7CfgFile("netload.cfg") {}

namespace detail {

ModelAccess::Names ModelAccess::NamesFor(std::string_view computer,
                                         const std::function<std::string()>& user) {
    std::vector<std::string_view> pieces = Split(computer, '-');
    // The underscore is tried only when there is no hyphen: "A-B_C" gives "A" and "B_C". Pieces
    // after the second are dropped, so "A-B-C" gives "A" and "B".
    if (pieces.size() < 2) pieces = Split(computer, '_');
    // The user name is fetched only here, when neither separator occurs.
    if (pieces.size() < 2) return {std::string(computer), user()};
    return {std::string(pieces[0]), std::string(pieces[1])};
}

ModelAccess::Names ModelAccess::DefaultNames() {
    return NamesFor(env::ComputerName(), [] { return env::UserName(); });
}

}  // namespace detail

}  // namespace Linkplan
