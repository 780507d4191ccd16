#pragma once

// The handles of the C interface: each holds the C++ object (or a share of
// the record) with its own failure message and the string it last gave out.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Linkplan/linkplan_c.h"
#include "Linkplan/net_cfg.h"
#include "Linkplan/node_lock.h"
#include "Linkplan/preview.h"
#include "guard.h"

struct linkplan_netcfg {
    Linkplan::NetCfg cfg;
    Linkplan::c_api::ErrorSlot error;
    std::string out;
};

struct linkplan_eth {
    explicit linkplan_eth(std::shared_ptr<Linkplan::EthInfo> shared) : record(std::move(shared)) {}
    std::shared_ptr<Linkplan::EthInfo> record;
    Linkplan::c_api::ErrorSlot error;
    std::string out;
};

struct linkplan_ip {
    explicit linkplan_ip(std::shared_ptr<Linkplan::IPInfo> shared) : record(std::move(shared)) {}
    std::shared_ptr<Linkplan::IPInfo> record;
    Linkplan::c_api::ErrorSlot error;
    std::string out;
};

struct linkplan_preview {
    std::vector<Linkplan::PlannedFile> files;
    Linkplan::c_api::ErrorSlot error;
};

struct linkplan_dropped {
    std::vector<Linkplan::DroppedLine> lines;
    Linkplan::c_api::ErrorSlot error;
};

struct linkplan_ignored {
    std::vector<Linkplan::IgnoredPiece> pieces;
    Linkplan::c_api::ErrorSlot error;
};

struct linkplan_node_lock {
    explicit linkplan_node_lock(Linkplan::NodeLock taken) : lock(std::move(taken)) {}
    Linkplan::NodeLock lock;
    Linkplan::c_api::ErrorSlot error;
};

namespace Linkplan::c_api {

// A C callback (`linkplan_debug_fn`, `linkplan_wait_fn`) as a line sink of
// the C++ API, handing each line on NUL-terminated; the empty sink for NULL.
template <class LineFn>
DebugSink LineSink(LineFn fn, void* context) {
    if (fn == nullptr) return {};
    return [fn, context](std::string_view line) {
        const std::string text(line);
        fn(context, text.c_str(), text.size());
    };
}

// Copies `text` into the handle's out string and gives it out.
template <class Handle>
linkplan_status GiveOut(Handle& handle, const std::string& text, const char** out) {
    Need(out, "out");
    handle.out = text;
    *out = handle.out.c_str();
    return LINKPLAN_OK;
}

}  // namespace Linkplan::c_api
