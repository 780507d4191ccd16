// What a write would do, through the C interface: the planned files, the
// dropped lines and the ignored parameter pieces, each taken once into a
// handle of its own.

#include <string>
#include <vector>

#include "handles.h"

using Linkplan::c_api::Guard;
using Linkplan::c_api::Need;
using Linkplan::c_api::NeedIndex;
using Linkplan::c_api::SlotOf;

extern "C" {

LINKPLAN_C_API linkplan_status LINKPLAN_CALL linkplan_preview_create(linkplan_netcfg* cfg,
                                                                     const char* node,
                                                                     linkplan_preview** out) {
    // A failure is recorded with cfg, the only handle the caller has at this point;
    // linkplan_preview_error serves the later calls that take the preview.
    return Guard(SlotOf(cfg), __func__, [&] {
        const linkplan_netcfg& h = Need(cfg, "cfg");
        Need(out, "out");
        // Owned by a unique_ptr until the plan is complete: if node is null or PreviewWrite
        // throws, the new handle is deleted and *out is left as it was.
        auto preview = std::make_unique<linkplan_preview>();
        // The result is stored in the preview handle, so the functions below read it from there
        // and do not plan again. After changing the model, create another preview to see the
        // effect.
        preview->files = Linkplan::PreviewWrite(h.cfg, Need(node, "node"));
        *out = preview.release();
        return LINKPLAN_OK;
    });
}

// Ends the life of the path and content pointers given out by linkplan_preview_file, so copy what
// is still needed first. Null is accepted.
LINKPLAN_C_API void LINKPLAN_CALL linkplan_preview_free(linkplan_preview* preview) {
    delete preview;
}

LINKPLAN_C_API const char* LINKPLAN_CALL linkplan_preview_error(const linkplan_preview* preview) {
    return preview != nullptr ? preview->error.Text() : "";
}

LINKPLAN_C_API linkplan_status LINKPLAN_CALL linkplan_preview_count(linkplan_preview* preview,
                                                                    size_t* out) {
    return Guard(SlotOf(preview), __func__, [&] {
        // Valid indexes for linkplan_preview_file run from 0 to one less than this count; a count
        // of 0 means there is no file to ask for.
        const size_t count = Need(preview, "preview").files.size();
        Need(out, "out") = count;
        return LINKPLAN_OK;
    });
}

LINKPLAN_C_API linkplan_status LINKPLAN_CALL linkplan_preview_file(linkplan_preview* preview,
                                                                   size_t index, const char** path,
                                                                   const char** content,
                                                                   size_t* size) {
    return Guard(SlotOf(preview), __func__, [&] {
        const auto& files = Need(preview, "preview").files;
        // Has to come before the element access below, since operator[] on the files does no range
        // check that can be relied on. With two files, 0 and 1 pass.
        NeedIndex(index, files.size(), "planned files");
        const Linkplan::PlannedFile& file = files[index];
        // Each output is optional, so a caller may ask for the size alone by passing null for the
        // others. The pointers lead into the handle's own strings and no copy is made.
        if (path != nullptr) *path = file.path.c_str();
        if (content != nullptr) *content = file.content.c_str();
        // The length in bytes without the terminating zero, so "ab" followed by a newline gives 3.
        // Use it rather than strlen, which would stop early at a zero byte inside the content.
        if (size != nullptr) *size = file.content.size();
        return LINKPLAN_OK;
    });
}

LINKPLAN_C_API linkplan_status LINKPLAN_CALL linkplan_dropped_create(linkplan_netcfg* cfg,
                                                                     linkplan_dropped** out) {
    // Needs no node, unlike the preview: the lines are taken from the model as it stands at this
    // call.
    return Guard(SlotOf(cfg), __func__, [&] {
        const linkplan_netcfg& h = Need(cfg, "cfg");
        Need(out, "out");
        // Follows the same pattern as linkplan_preview_create: the handle is released to the
        // caller only after the lines are in it, so an exception leaks nothing and leaves *out
        // alone.
        auto dropped = std::make_unique<linkplan_dropped>();
        dropped->lines = Linkplan::DroppedLines(h.cfg);
        *out = dropped.release();
        return LINKPLAN_OK;
    });
}

// The text pointers from linkplan_dropped_line end with this handle.
LINKPLAN_C_API void LINKPLAN_CALL linkplan_dropped_free(linkplan_dropped* dropped) {
    delete dropped;
}

LINKPLAN_C_API const char* LINKPLAN_CALL linkplan_dropped_error(const linkplan_dropped* dropped) {
    return dropped != nullptr ? dropped->error.Text() : "";
}

LINKPLAN_C_API linkplan_status LINKPLAN_CALL linkplan_dropped_count(linkplan_dropped* dropped,
                                                                    size_t* out) {
    return Guard(SlotOf(dropped), __func__, [&] {
        const size_t count = Need(dropped, "dropped").lines.size();
        Need(out, "out") = count;
        return LINKPLAN_OK;
    });
}

LINKPLAN_C_API linkplan_status LINKPLAN_CALL linkplan_dropped_line(linkplan_dropped* dropped,
                                                                   size_t index, size_t* number,
                                                                   const char** text) {
    return Guard(SlotOf(dropped), __func__, [&] {
        const auto& lines = Need(dropped, "dropped").lines;
        NeedIndex(index, lines.size(), "dropped lines");
        // The number stored with the entry, which is separate from index: index only counts
        // through the dropped lines from 0. Either output may be null.
        if (number != nullptr) *number = lines[index].number;
        if (text != nullptr) *text = lines[index].text.c_str();
        return LINKPLAN_OK;
    });
}

LINKPLAN_C_API linkplan_status LINKPLAN_CALL linkplan_ignored_create(const char* const* params,
                                                                     size_t count,
                                                                     linkplan_ignored** out) {
    // Works on the parameters alone and takes no model, so there is no handle to hold an error and
    // ThreadSlot is used.
    return Guard(Linkplan::c_api::ThreadSlot(), __func__, [&] {
        Need(out, "out");
        // Null params is accepted only with count 0. Unlike linkplan_netcfg_check_parameters, null
        // and empty are not told apart here; both give an empty array.
        if (count != 0) Need(params, "params");
        std::vector<std::string> array;
        array.reserve(count);
        for (size_t i = 0; i < count; ++i) {
            // Copies the caller's string, and names a null entry by its position, such as
            // "params[0]" for the first.
            array.emplace_back(Need(params[i], ("params[" + std::to_string(i) + "]").c_str()));
        }
        auto ignored = std::make_unique<linkplan_ignored>();
        // Only the local array is passed, so the caller's strings are not needed once this
        // function has returned.
        ignored->pieces = Linkplan::IgnoredPieces(array);
        *out = ignored.release();
        return LINKPLAN_OK;
    });
}

LINKPLAN_C_API void LINKPLAN_CALL linkplan_ignored_free(linkplan_ignored* ignored) {
    delete ignored;
}

LINKPLAN_C_API const char* LINKPLAN_CALL linkplan_ignored_error(const linkplan_ignored* ignored) {
    return ignored != nullptr ? ignored->error.Text() : "";
}

LINKPLAN_C_API linkplan_status LINKPLAN_CALL linkplan_ignored_count(linkplan_ignored* ignored,
                                                                    size_t* out) {
    return Guard(SlotOf(ignored), __func__, [&] {
        // Counts the ignored pieces, not the parameters passed to linkplan_ignored_create.
        const size_t count = Need(ignored, "ignored").pieces.size();
        Need(out, "out") = count;
        return LINKPLAN_OK;
    });
}

LINKPLAN_C_API linkplan_status LINKPLAN_CALL linkplan_ignored_piece(linkplan_ignored* ignored,
                                                                    size_t index, size_t* parameter,
                                                                    const char** piece,
                                                                    const char** reason) {
    return Guard(SlotOf(ignored), __func__, [&] {
        const auto& pieces = Need(ignored, "ignored").pieces;
        // Guards the element access on the next line; when nothing was ignored the size is 0 and
        // no index is in range.
        NeedIndex(index, pieces.size(), "ignored pieces");
        const Linkplan::IgnoredPiece& found = pieces[index];
        // Comes from the stored entry and not from index, which is only the position in the list
        // of pieces. As in the other getters, null outputs are skipped and the text pointers stay
        // tied to the handle.
        if (parameter != nullptr) *parameter = found.parameter;
        if (piece != nullptr) *piece = found.piece.c_str();
        if (reason != nullptr) *reason = found.reason.c_str();
        return LINKPLAN_OK;
    });
}

}  // extern "C"
