// The model's operations of the C interface: directory, debug output,
// reading, parameters, writing and the interface list.

#include <optional>
#include <string>
#include <vector>

#include "handles.h"

using Linkplan::c_api::FileFailure;
using Linkplan::c_api::GiveOut;
using Linkplan::c_api::Guard;
using Linkplan::c_api::LineSink;
using Linkplan::c_api::Need;
using Linkplan::c_api::NeedIndex;
using Linkplan::c_api::SlotOf;

namespace {

// The message of a file operation that returned false: the file, and why
// (the failure the operation caught, without the path when it names the
// same file).
[[noreturn]] void FileFailed(const linkplan_netcfg& h, const char* node, const std::string& file,
                             const char* what) {
    // Built by the same call that serves linkplan_netcfg_node_file_path, so the path in a message
    // is the one a caller can ask for. Callers pass node through Need first, so it is not null
    // here.
    const std::string path = Linkplan::NodeFilePath(h.cfg, node, file);
    std::string_view why = h.cfg.LastFileFailure();
    // Only the view is shortened. With path "c/NodeA/etc/x.cfg", a failure "c/NodeA/etc/x.cfg:
    // denied" becomes "denied"; the 2 covers the colon and the space. A failure that names another
    // file keeps its path.
    if (why.starts_with(path + ": ")) why.remove_prefix(path.size() + 2);
    std::string message = path + ": could not be " + what;
    // With no recorded failure the second append adds nothing, and the text ends at the hint.
    message.append(why.empty() ? " (the debug output says why)" : ": ").append(why);
    throw FileFailure(message);
}

}  // namespace

extern "C" {

// No handle exists yet to hold a message, so a failure goes to the thread's slot, where
// linkplan_thread_error reads it.
LINKPLAN_C_API linkplan_status LINKPLAN_CALL linkplan_netcfg_create(linkplan_netcfg** out) {
    return Guard(Linkplan::c_api::ThreadSlot(), __func__, [&] {
        // Checked before the allocation, so a null out creates no model.
        Need(out, "out");
        *out = new linkplan_netcfg();
        return LINKPLAN_OK;
    });
}

// Null is accepted, since deleting a null pointer does nothing.
LINKPLAN_C_API void LINKPLAN_CALL linkplan_netcfg_free(linkplan_netcfg* cfg) { delete cfg; }

// A null cfg gives an empty string, not the thread's message; that one has to be fetched with
// linkplan_thread_error.
LINKPLAN_C_API const char* LINKPLAN_CALL linkplan_netcfg_error(const linkplan_netcfg* cfg) {
    return cfg != nullptr ? cfg->error.Text() : "";
}

LINKPLAN_C_API linkplan_status LINKPLAN_CALL linkplan_netcfg_directory(linkplan_netcfg* cfg,
                                                                       const char** out) {
    // SlotOf runs before Need has checked cfg, so it has to cope with a null handle.
    return Guard(SlotOf(cfg), __func__, [&] {
        linkplan_netcfg& h = Need(cfg, "cfg");
        return GiveOut(h, h.cfg.INtimeCfgPath(), out);
    });
}

LINKPLAN_C_API linkplan_status LINKPLAN_CALL linkplan_netcfg_set_directory(linkplan_netcfg* cfg,
                                                                           const char* directory) {
    return Guard(SlotOf(cfg), __func__, [&] {
        // The directory should end with a separator, as "c/" does in the tests.
        Need(cfg, "cfg").cfg.INtimeCfgPath(Need(directory, "directory"));
        return LINKPLAN_OK;
    });
}

LINKPLAN_C_API linkplan_status LINKPLAN_CALL linkplan_netcfg_set_debug_output(linkplan_netcfg* cfg,
                                                                              linkplan_debug_fn fn,
                                                                              void* context) {
    return Guard(SlotOf(cfg), __func__, [&] {
        // The function and its context are wrapped together and handed to the model, so context
        // must stay valid for as long as the model can still write debug lines.
        Need(cfg, "cfg").cfg.DebugOutput(LineSink(fn, context));
        return LINKPLAN_OK;
    });
}

LINKPLAN_C_API linkplan_status LINKPLAN_CALL linkplan_netcfg_read(linkplan_netcfg* cfg,
                                                                  const char* node) {
    return Guard(SlotOf(cfg), __func__, [&] {
        linkplan_netcfg& h = Need(cfg, "cfg");
        // False means a file failure only. A malformed script line leaves this call as an
        // exception, which Guard reports as LINKPLAN_REJECTED; the lines read up to then stay in
        // the model.
        if (!h.cfg.fnRead_Net7Cfg(Need(node, "node"))) {
            // Uses the model's current script name, so the message follows
            // linkplan_netcfg_set_script_file. The call throws, so the return below is reached
            // only after a successful read.
            FileFailed(h, node, h.cfg.strNet7CfgFile, "read");
        }
        return LINKPLAN_OK;
    });
}

LINKPLAN_C_API linkplan_status LINKPLAN_CALL linkplan_netcfg_read_sysctl0(linkplan_netcfg* cfg,
                                                                          const char* node,
                                                                          linkplan_eth* eth) {
    return Guard(SlotOf(cfg), __func__, [&] {
        linkplan_netcfg& h = Need(cfg, "cfg");
        // Stands in for a null eth, which is allowed here: the library then receives an empty
        // record pointer instead of the call being refused.
        static const std::shared_ptr<Linkplan::EthInfo> kNone;
        if (!h.cfg.fnRead_sysctl0(Need(node, "node"), eth != nullptr ? eth->record : kNone)) {
            FileFailed(h, node, "sysctl0.cfg", "read");
        }
        return LINKPLAN_OK;
    });
}

LINKPLAN_C_API linkplan_status LINKPLAN_CALL
linkplan_netcfg_check_parameters(linkplan_netcfg* cfg, const char* const* params, size_t count) {
    return Guard(SlotOf(cfg), __func__, [&] {
        linkplan_netcfg& h = Need(cfg, "cfg");
        // Keeps two cases apart: null params with count 0 leaves this unset, while non-null params
        // with count 0 gives a present but empty array.
        std::optional<std::vector<std::string>> array;
        if (params != nullptr) {
            array.emplace();
            array->reserve(count);
            for (size_t i = 0; i < count; ++i) {
                // A null entry is reported by position, such as "params[1]" for the second. All
                // strings are copied before the model is touched, so a bad entry leaves it
                // unchanged.
                array->emplace_back(Need(params[i], ("params[" + std::to_string(i) + "]").c_str()));
            }
        } else if (count != 0) {
            // params is known to be null here; Need is called for its failure, which stops a count
            // without an array.
            Need(params, "params");
        }
        h.cfg.fnCheck_Parameter(array);
        return LINKPLAN_OK;
    });
}

LINKPLAN_C_API linkplan_status LINKPLAN_CALL linkplan_netcfg_write(linkplan_netcfg* cfg,
                                                                   const char* node, int* remnant) {
    return Guard(SlotOf(cfg), __func__, [&] {
        linkplan_netcfg& h = Need(cfg, "cfg");
        bool blRemnant = false;
        const bool written = h.cfg.fnWrite_Net7Cfg(Need(node, "node"), blRemnant);
        // Set before the result is checked, so the caller gets the flag even when the write
        // failed. A null remnant means the caller does not want it.
        if (remnant != nullptr) *remnant = blRemnant ? 1 : 0;
        if (!written) FileFailed(h, node, h.cfg.strNet7CfgFile, "written");
        return LINKPLAN_OK;
    });
}

LINKPLAN_C_API linkplan_status LINKPLAN_CALL linkplan_netcfg_node_file_path(linkplan_netcfg* cfg,
                                                                            const char* node,
                                                                            const char* file,
                                                                            const char** out) {
    return Guard(SlotOf(cfg), __func__, [&] {
        linkplan_netcfg& h = Need(cfg, "cfg");
        return GiveOut(h, Linkplan::NodeFilePath(h.cfg, Need(node, "node"), Need(file, "file")),
                       out);
    });
}

LINKPLAN_C_API linkplan_status LINKPLAN_CALL linkplan_netcfg_has_eth_list(linkplan_netcfg* cfg,
                                                                          int* out) {
    return Guard(SlotOf(cfg), __func__, [&] {
        const bool has = Need(cfg, "cfg").cfg.liaEth.has_value();
        // Tells an absent list from an empty one, which linkplan_netcfg_eth_count cannot: it gives
        // 0 for both.
        Need(out, "out") = has ? 1 : 0;
        return LINKPLAN_OK;
    });
}

LINKPLAN_C_API linkplan_status LINKPLAN_CALL linkplan_netcfg_reset_eth_list(linkplan_netcfg* cfg,
                                                                            int present) {
    return Guard(SlotOf(cfg), __func__, [&] {
        auto& list = Need(cfg, "cfg").cfg.liaEth;
        if (present != 0) {
            // Also replaces a list that already exists, dropping its entries. Handles taken
            // earlier still hold their records.
            list.emplace();
        } else {
            list.reset();
        }
        return LINKPLAN_OK;
    });
}

LINKPLAN_C_API linkplan_status LINKPLAN_CALL linkplan_netcfg_eth_count(linkplan_netcfg* cfg,
                                                                       size_t* out) {
    return Guard(SlotOf(cfg), __func__, [&] {
        const auto& list = Need(cfg, "cfg").cfg.liaEth;
        Need(out, "out") = list ? list->size() : 0;
        return LINKPLAN_OK;
    });
}

LINKPLAN_C_API linkplan_status LINKPLAN_CALL linkplan_netcfg_eth_at(linkplan_netcfg* cfg,
                                                                    size_t index,
                                                                    linkplan_eth** out) {
    return Guard(SlotOf(cfg), __func__, [&] {
        const auto& list = Need(cfg, "cfg").cfg.liaEth;
        Need(out, "out");
        // An absent list counts as size 0, so each index is refused and the list is dereferenced
        // below only when it exists. Nothing has been allocated yet if this fails.
        NeedIndex(index, list ? list->size() : 0, "interfaces");
        *out = new linkplan_eth((*list)[index]);
        return LINKPLAN_OK;
    });
}

LINKPLAN_C_API linkplan_status LINKPLAN_CALL linkplan_netcfg_eth_insert(linkplan_netcfg* cfg,
                                                                        size_t index,
                                                                        linkplan_eth* eth) {
    return Guard(SlotOf(cfg), __func__, [&] {
        auto& list = Need(cfg, "cfg").cfg.liaEth;
        const linkplan_eth& record = Need(eth, "eth");
        const size_t size = list ? list->size() : 0;
        // An index equal to the size appends: with 3 interfaces, 0 to 3 are accepted and 4 is
        // refused. Without a list only 0 passes.
        if (index != size) NeedIndex(index, size, "interfaces");
        // Created only after the checks, so a refused call does not turn an absent list into an
        // empty one.
        if (!list) list.emplace();
        // The list takes the record, not the handle, so the caller still has to free eth. Nothing
        // stops the same record from being inserted twice.
        list->insert(list->begin() + static_cast<std::ptrdiff_t>(index), record.record);
        return LINKPLAN_OK;
    });
}

LINKPLAN_C_API linkplan_status LINKPLAN_CALL linkplan_netcfg_eth_remove(linkplan_netcfg* cfg,
                                                                        size_t index) {
    return Guard(SlotOf(cfg), __func__, [&] {
        auto& list = Need(cfg, "cfg").cfg.liaEth;
        NeedIndex(index, list ? list->size() : 0, "interfaces");
        // Later interfaces move down by one, so indexes held by the caller shift. Handles to the
        // removed record keep it and its identity. Removing the last entry leaves an empty list,
        // not an absent one.
        list->erase(list->begin() + static_cast<std::ptrdiff_t>(index));
        return LINKPLAN_OK;
    });
}

}  // extern "C"
