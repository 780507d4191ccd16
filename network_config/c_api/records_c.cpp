// The interface and address records of the C interface: their fields and
// the address list of an interface.

#include <string>

#include "handles.h"

using Linkplan::c_api::GiveOut;
using Linkplan::c_api::Guard;
using Linkplan::c_api::Need;
using Linkplan::c_api::NeedIndex;
using Linkplan::c_api::SlotOf;

namespace {

// Only the static type of the pointer picks the overload; the pointer is never read, so a null
// handle still gets the name that Need is given for it.
const char* NameOf(const linkplan_eth*) { return "eth"; }
const char* NameOf(const linkplan_ip*) { return "ip"; }

// A getter of a text field of a record handle.
template <class Handle, class Get>
linkplan_status GetText(Handle* handle, const char* function, const char** out, Get get) {
    return Guard(SlotOf(handle), function, [&] {
        Handle& h = Need(handle, NameOf(handle));
        // get has to return a reference into the record. The callers' lambdas spell out const
        // std::string& because a deduced return type would make a copy that dies when the call
        // ends.
        return GiveOut(h, get(*h.record), out);
    });
}

// A setter of a field of a record handle from a text.
template <class Handle, class Set>
linkplan_status SetText(Handle* handle, const char* function, const char* text, Set set) {
    return Guard(SlotOf(handle), function, [&] {
        // The handle is checked before the text. The text is then copied into a std::string before
        // set runs, so a failed copy leaves the field unchanged, and the caller may reuse its
        // buffer after the call.
        Handle& h = Need(handle, NameOf(handle));
        set(*h.record, std::string(Need(text, "text")));
        return LINKPLAN_OK;
    });
}

}  // namespace

extern "C" {

LINKPLAN_C_API linkplan_status LINKPLAN_CALL linkplan_eth_create(const char* driver,
                                                                 linkplan_eth** out) {
    // No handle exists yet to keep a message, so the create calls report in the thread's slot,
    // which linkplan_thread_error reads.
    return Guard(Linkplan::c_api::ThreadSlot(), __func__, [&] {
        // out is checked before anything is allocated and *out is written last, so a failed create
        // leaves it as it was. A handle stored there has to be released with linkplan_eth_free.
        Need(out, "out");
        auto record = std::make_shared<Linkplan::EthInfo>(Need(driver, "driver"));
        *out = new linkplan_eth(std::move(record));
        return LINKPLAN_OK;
    });
}

// Drops the handle's share of the record; the record lives on while another shared_ptr holds it.
// Deleting a null pointer does nothing, so a handle variable that is still NULL may be passed.
LINKPLAN_C_API void LINKPLAN_CALL linkplan_eth_free(linkplan_eth* eth) { delete eth; }

LINKPLAN_C_API const char* LINKPLAN_CALL linkplan_eth_error(const linkplan_eth* eth) {
    return eth != nullptr ? eth->error.Text() : "";
}

LINKPLAN_C_API linkplan_status LINKPLAN_CALL linkplan_eth_driver(linkplan_eth* eth,
                                                                 const char** out) {
    return GetText(eth, __func__, out,
                   [](const Linkplan::EthInfo& e) -> const std::string& { return e.strDriver; });
}

LINKPLAN_C_API linkplan_status LINKPLAN_CALL linkplan_eth_set_driver(linkplan_eth* eth,
                                                                     const char* driver) {
    return SetText(eth, __func__, driver,
                   [](Linkplan::EthInfo& e, std::string v) { e.strDriver = std::move(v); });
}

// Either output may be NULL. value is 0 both for an unset instance and for instance 0, so only has
// tells them apart: unset gives has 0 and value 0, instance 0 gives has 1 and value 0.
LINKPLAN_C_API linkplan_status LINKPLAN_CALL linkplan_eth_instance(linkplan_eth* eth, int* has,
                                                                   unsigned char* value) {
    return Guard(SlotOf(eth), __func__, [&] {
        const auto& instance = Need(eth, "eth").record->byInstance;
        if (has != nullptr) *has = instance.has_value() ? 1 : 0;
        if (value != nullptr) *value = instance.value_or(0);
        return LINKPLAN_OK;
    });
}

// Any nonzero has stores value, 0 included, as a set instance; with has 0 the instance is cleared
// and value is ignored.
LINKPLAN_C_API linkplan_status LINKPLAN_CALL linkplan_eth_set_instance(linkplan_eth* eth, int has,
                                                                       unsigned char value) {
    return Guard(SlotOf(eth), __func__, [&] {
        auto& instance = Need(eth, "eth").record->byInstance;
        if (has != 0) {
            instance = value;
        } else {
            instance.reset();
        }
        return LINKPLAN_OK;
    });
}

LINKPLAN_C_API linkplan_status LINKPLAN_CALL linkplan_eth_route_v4(linkplan_eth* eth,
                                                                   const char** out) {
    return GetText(eth, __func__, out,
                   [](const Linkplan::EthInfo& e) -> const std::string& { return e.RouteV4(); });
}

LINKPLAN_C_API linkplan_status LINKPLAN_CALL linkplan_eth_set_route_v4(linkplan_eth* eth,
                                                                       const char* route) {
    return SetText(eth, __func__, route,
                   [](Linkplan::EthInfo& e, std::string v) { e.RouteV4(std::move(v)); });
}

LINKPLAN_C_API linkplan_status LINKPLAN_CALL linkplan_eth_dhcp(linkplan_eth* eth, int* out) {
    return Guard(SlotOf(eth), __func__, [&] {
        const bool on = Need(eth, "eth").record->blDHCP;
        // Need gives back a reference to the int behind out, so the check and the write are one
        // statement. The handle was checked above, so it comes first when both arguments are NULL.
        Need(out, "out") = on ? 1 : 0;
        return LINKPLAN_OK;
    });
}

LINKPLAN_C_API linkplan_status LINKPLAN_CALL linkplan_eth_set_dhcp(linkplan_eth* eth, int on) {
    return Guard(SlotOf(eth), __func__, [&] {
        // Any nonzero value switches the flag on: 2 is stored as true, and linkplan_eth_dhcp then
        // hands out 1.
        Need(eth, "eth").record->blDHCP = on != 0;
        return LINKPLAN_OK;
    });
}

LINKPLAN_C_API linkplan_status LINKPLAN_CALL linkplan_eth_host(linkplan_eth* eth,
                                                               const char** out) {
    return GetText(eth, __func__, out,
                   [](const Linkplan::EthInfo& e) -> const std::string& { return e.strHost; });
}

LINKPLAN_C_API linkplan_status LINKPLAN_CALL linkplan_eth_set_host(linkplan_eth* eth,
                                                                   const char* host) {
    return SetText(eth, __func__, host,
                   [](Linkplan::EthInfo& e, std::string v) { e.strHost = std::move(v); });
}

LINKPLAN_C_API linkplan_status LINKPLAN_CALL linkplan_eth_domain(linkplan_eth* eth,
                                                                 const char** out) {
    return GetText(eth, __func__, out,
                   [](const Linkplan::EthInfo& e) -> const std::string& { return e.strDomain; });
}

LINKPLAN_C_API linkplan_status LINKPLAN_CALL linkplan_eth_set_domain(linkplan_eth* eth,
                                                                     const char* domain) {
    return SetText(eth, __func__, domain,
                   [](Linkplan::EthInfo& e, std::string v) { e.strDomain = std::move(v); });
}

LINKPLAN_C_API linkplan_status LINKPLAN_CALL linkplan_eth_ip_count(linkplan_eth* eth, size_t* out) {
    return Guard(SlotOf(eth), __func__, [&] {
        const size_t count = Need(eth, "eth").record->IPs.size();
        Need(out, "out") = count;
        return LINKPLAN_OK;
    });
}

// Each call makes a new handle on the same record, not a copy of the address: a change through it
// shows in the interface, and it stays usable after linkplan_eth_ip_remove. The caller frees each
// one with linkplan_ip_free.
LINKPLAN_C_API linkplan_status LINKPLAN_CALL linkplan_eth_ip_at(linkplan_eth* eth, size_t index,
                                                                linkplan_ip** out) {
    return Guard(SlotOf(eth), __func__, [&] {
        const auto& ips = Need(eth, "eth").record->IPs;
        Need(out, "out");
        // operator[] does not check its index, so this has to come first; on an empty list no
        // index passes.
        NeedIndex(index, ips.size(), "addresses");
        *out = new linkplan_ip(ips[index]);
        return LINKPLAN_OK;
    });
}

LINKPLAN_C_API linkplan_status LINKPLAN_CALL linkplan_eth_ip_insert(linkplan_eth* eth, size_t index,
                                                                    linkplan_ip* ip) {
    return Guard(SlotOf(eth), __func__, [&] {
        auto& ips = Need(eth, "eth").record->IPs;
        // The list takes a share of the record, so the caller still owns ip and has to free it.
        // Inserting one handle into two interfaces puts the same record in both, and a later
        // change to it shows in each.
        const linkplan_ip& record = Need(ip, "ip");
        // An index equal to the size is let through as an append; other values go to NeedIndex.
        // With 2 addresses, 0 and 1 insert before an existing one, 2 appends and 3 is refused.
        if (index != ips.size()) NeedIndex(index, ips.size(), "addresses");
        ips.insert(ips.begin() + static_cast<std::ptrdiff_t>(index), record.record);
        return LINKPLAN_OK;
    });
}

LINKPLAN_C_API linkplan_status LINKPLAN_CALL linkplan_eth_ip_remove(linkplan_eth* eth,
                                                                    size_t index) {
    return Guard(SlotOf(eth), __func__, [&] {
        auto& ips = Need(eth, "eth").record->IPs;
        NeedIndex(index, ips.size(), "addresses");
        // Later addresses move down by one: after removing index 1 of 3, the former index 2 is at
        // 1. To remove several by index, go from the highest down.
        ips.erase(ips.begin() + static_cast<std::ptrdiff_t>(index));
        return LINKPLAN_OK;
    });
}

LINKPLAN_C_API linkplan_status LINKPLAN_CALL linkplan_ip_create_v4(const char* ip4,
                                                                   const char* netmask,
                                                                   linkplan_ip** out) {
    return Guard(Linkplan::c_api::ThreadSlot(), __func__, [&] {
        Need(out, "out");
        // A text as second argument selects the IPInfo constructor with a net mask;
        // linkplan_ip_create_v6 passes a number instead. C++ leaves the order of the two checks
        // open, so with both texts NULL either may be named.
        auto record = std::make_shared<Linkplan::IPInfo>(std::string(Need(ip4, "ip4")),
                                                         std::string(Need(netmask, "netmask")));
        *out = new linkplan_ip(std::move(record));
        return LINKPLAN_OK;
    });
}

LINKPLAN_C_API linkplan_status LINKPLAN_CALL linkplan_ip_create_v6(const char* ip6,
                                                                   unsigned char prefix,
                                                                   linkplan_ip** out) {
    return Guard(Linkplan::c_api::ThreadSlot(), __func__, [&] {
        Need(out, "out");
        auto record = std::make_shared<Linkplan::IPInfo>(std::string(Need(ip6, "ip6")),
                                                         static_cast<std::uint8_t>(prefix));
        *out = new linkplan_ip(std::move(record));
        return LINKPLAN_OK;
    });
}

// Frees the handle alone: an address that was inserted into an interface stays in its list. NULL
// does nothing.
LINKPLAN_C_API void LINKPLAN_CALL linkplan_ip_free(linkplan_ip* ip) { delete ip; }

LINKPLAN_C_API const char* LINKPLAN_CALL linkplan_ip_error(const linkplan_ip* ip) {
    return ip != nullptr ? ip->error.Text() : "";
}

LINKPLAN_C_API linkplan_status LINKPLAN_CALL linkplan_ip_ip4(linkplan_ip* ip, const char** out) {
    return GetText(ip, __func__, out,
                   [](const Linkplan::IPInfo& i) -> const std::string& { return i.IP4(); });
}

LINKPLAN_C_API linkplan_status LINKPLAN_CALL linkplan_ip_set_ip4(linkplan_ip* ip, const char* ip4) {
    return SetText(ip, __func__, ip4,
                   [](Linkplan::IPInfo& i, std::string v) { i.IP4(std::move(v)); });
}

LINKPLAN_C_API linkplan_status LINKPLAN_CALL linkplan_ip_ip6(linkplan_ip* ip, const char** out) {
    return GetText(ip, __func__, out,
                   [](const Linkplan::IPInfo& i) -> const std::string& { return i.IP6(); });
}

LINKPLAN_C_API linkplan_status LINKPLAN_CALL linkplan_ip_set_ip6(linkplan_ip* ip, const char* ip6) {
    return SetText(ip, __func__, ip6,
                   [](Linkplan::IPInfo& i, std::string v) { i.IP6(std::move(v)); });
}

LINKPLAN_C_API linkplan_status LINKPLAN_CALL linkplan_ip_prefix(linkplan_ip* ip,
                                                                unsigned char* out) {
    return Guard(SlotOf(ip), __func__, [&] {
        const std::uint8_t prefix = Need(ip, "ip").record->Prefix();
        Need(out, "out") = prefix;
        return LINKPLAN_OK;
    });
}

LINKPLAN_C_API linkplan_status LINKPLAN_CALL linkplan_ip_set_prefix(linkplan_ip* ip,
                                                                    unsigned char prefix) {
    return Guard(SlotOf(ip), __func__, [&] {
        Need(ip, "ip").record->Prefix(prefix);
        return LINKPLAN_OK;
    });
}

LINKPLAN_C_API linkplan_status LINKPLAN_CALL linkplan_ip_netmask(linkplan_ip* ip,
                                                                 const char** out) {
    return GetText(ip, __func__, out,
                   [](const Linkplan::IPInfo& i) -> const std::string& { return i.NetMask(); });
}

LINKPLAN_C_API linkplan_status LINKPLAN_CALL linkplan_ip_set_netmask(linkplan_ip* ip,
                                                                     const char* netmask) {
    // v is the copy that SetText made, so moving it into NetMask saves a second copy and leaves
    // the caller's text alone.
    return SetText(ip, __func__, netmask,
                   [](Linkplan::IPInfo& i, std::string v) { i.NetMask(std::move(v)); });
}

}  // extern "C"
