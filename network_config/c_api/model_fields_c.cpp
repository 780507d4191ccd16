// The model's fields beyond the records of the C interface: the node's
// sub-directory and script name, the lines last read, and the identity of
// a record, with which a binding that keeps records of its own finds them
// again after a call.

#include <string>

#include "handles.h"

using Linkplan::c_api::GiveOut;
using Linkplan::c_api::Guard;
using Linkplan::c_api::Need;
using Linkplan::c_api::NeedIndex;
using Linkplan::c_api::SlotOf;

namespace {

// A text field of the model: given out, or set from a text.
linkplan_status GetField(linkplan_netcfg* cfg, const char* function, const char** out,
                         std::string Linkplan::NetCfg::*field) {
    // SlotOf copes with a NULL cfg by choosing the thread's slot, so the failure Need raises
    // inside the body still has a place for its message.
    return Guard(SlotOf(cfg), function, [&] {
        linkplan_netcfg& h = Need(cfg, "cfg");
        // The text is copied into the handle first, so the caller's pointer does not depend on the
        // field. It lasts until the handle gives out another text.
        return GiveOut(h, h.cfg.*field, out);
    });
}

linkplan_status SetField(linkplan_netcfg* cfg, const char* function, const char* text,
                         std::string Linkplan::NetCfg::*field) {
    // The checks come before the assignment takes place, so a NULL text leaves the field
    // unchanged.
    return Guard(SlotOf(cfg), function, [&] {
        Need(cfg, "cfg").cfg.*field = Need(text, "text");
        return LINKPLAN_OK;
    });
}

}  // namespace

extern "C" {

LINKPLAN_C_API linkplan_status LINKPLAN_CALL linkplan_netcfg_etc(linkplan_netcfg* cfg,
                                                                 const char** out) {
    // __func__ is taken here, not in the helper, so that messages name the public function the
    // host called.
    return GetField(cfg, __func__, out, &Linkplan::NetCfg::strEtc);
}

LINKPLAN_C_API linkplan_status LINKPLAN_CALL linkplan_netcfg_set_etc(linkplan_netcfg* cfg,
                                                                     const char* etc) {
    return SetField(cfg, __func__, etc, &Linkplan::NetCfg::strEtc);
}

LINKPLAN_C_API linkplan_status LINKPLAN_CALL linkplan_netcfg_script_file(linkplan_netcfg* cfg,
                                                                         const char** out) {
    return GetField(cfg, __func__, out, &Linkplan::NetCfg::strNet7CfgFile);
}

LINKPLAN_C_API linkplan_status LINKPLAN_CALL linkplan_netcfg_set_script_file(linkplan_netcfg* cfg,
                                                                             const char* file) {
    return SetField(cfg, __func__, file, &Linkplan::NetCfg::strNet7CfgFile);
}

// Both outputs may be NULL. present separates a model that has no lines (0) from one whose lines
// are an empty list (1), as the count is 0 for both.
LINKPLAN_C_API linkplan_status LINKPLAN_CALL linkplan_netcfg_netload_count(linkplan_netcfg* cfg,
                                                                           int* present,
                                                                           size_t* count) {
    return Guard(SlotOf(cfg), __func__, [&] {
        const auto& lines = Need(cfg, "cfg").cfg.aryNetload;
        if (present != nullptr) *present = lines.has_value() ? 1 : 0;
        if (count != nullptr) *count = lines ? lines->size() : 0;
        return LINKPLAN_OK;
    });
}

LINKPLAN_C_API linkplan_status LINKPLAN_CALL linkplan_netcfg_netload_line(linkplan_netcfg* cfg,
                                                                          size_t index,
                                                                          const char** out) {
    return Guard(SlotOf(cfg), __func__, [&] {
        linkplan_netcfg& h = Need(cfg, "cfg");
        const auto& lines = h.cfg.aryNetload;
        // Missing lines count as 0, so every index is refused and the dereference below is reached
        // only when there are lines. With 2 lines, index 2 fails as "index 2 is past the 2 lines
        // read".
        NeedIndex(index, lines ? lines->size() : 0, "lines read");
        return GiveOut(h, (*lines)[index], out);
    });
}

// Gives the address of the shared record, not of the handle, so two handles to one record give
// equal values. It is for comparing only and holds no share: once the record is gone, another may
// get the same address.
LINKPLAN_C_API linkplan_status LINKPLAN_CALL linkplan_eth_identity(linkplan_eth* eth,
                                                                   const void** out) {
    return Guard(SlotOf(eth), __func__, [&] {
        const void* record = Need(eth, "eth").record.get();
        Need(out, "out") = record;
        return LINKPLAN_OK;
    });
}

// Works as linkplan_eth_identity does, for an address record: handles fetched separately for the
// same list entry compare equal.
LINKPLAN_C_API linkplan_status LINKPLAN_CALL linkplan_ip_identity(linkplan_ip* ip,
                                                                  const void** out) {
    return Guard(SlotOf(ip), __func__, [&] {
        const void* record = Need(ip, "ip").record.get();
        Need(out, "out") = record;
        return LINKPLAN_OK;
    });
}

}  // extern "C"
