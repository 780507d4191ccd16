// A privilege name as a host passes it to fnSetMandate: any UTF-16 text (the
// input's bytes taken two at a time, little-endian), NUL-terminated. The
// name lookup must read nothing past the terminator (ASan sees the buffer
// end), must agree with a plain case-folding comparison against the table,
// and the steps must give true exactly for a known name on a platform that
// grants everything.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "capability_names.h"
#include "privilege_steps.h"

using namespace ClrUtil::detail;

namespace {

[[noreturn]] void Finding(const char* what) {
    std::fprintf(stderr, "finding: %s\n", what);
    std::abort();
}

// Grants every privilege that the name table knows; the identifier is the
// capability number.
class GrantingPlatform : public PrivilegePlatform {
  public:
    ProcessHandle TakeCurrentProcess() override { return {1}; }
    bool OpenToken(ProcessHandle, std::uint32_t, TokenHandle* token) override {
        *token = {2};
        ++open;
        return true;
    }
    bool LookupPrivilege(const char16_t*, const char16_t* name, Luid* luid) override {
        const auto cap = CapabilityForPrivilege(name);
        if (!cap) return false;
        luid->LowPart = static_cast<std::uint32_t>(*cap);
        return true;
    }
    AdjustResult AdjustPrivileges(TokenHandle, bool, const TokenPrivileges* newState, std::uint32_t,
                                  TokenPrivileges*, std::uint32_t*) override {
        if (newState->PrivilegeCount != 1) Finding("the steps adjust other than one privilege");
        return AdjustResult::kAssigned;
    }
    bool RequestExit(std::uint32_t, std::uint32_t) override { return true; }
    bool CloseToken(TokenHandle) override {
        ++closed;
        return true;
    }
    int open = 0;
    int closed = 0;
};

std::u16string Folded(std::u16string text) {
    for (char16_t& c : text) {
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    }
    return text;
}

bool Known(const std::u16string& name) {
    static const char16_t* const kKnown[] = {u"SeShutdownPrivilege",
                                             u"SeSystemtimePrivilege",
                                             u"SeTimeZonePrivilege",
                                             u"SeDebugPrivilege",
                                             u"SeLoadDriverPrivilege",
                                             u"SeBackupPrivilege",
                                             u"SeRestorePrivilege",
                                             u"SeTakeOwnershipPrivilege",
                                             u"SeIncreaseBasePriorityPrivilege",
                                             u"SeLockMemoryPrivilege",
                                             u"SeTcbPrivilege"};
    for (const char16_t* known : kKnown) {
        if (Folded(name) == Folded(known)) return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Exactly the units of the name and its terminator, on the heap, so that
    // a read past the terminator is caught.
    const std::size_t units = size / 2;
    auto name = std::make_unique<char16_t[]>(units + 1);
    std::size_t length = 0;
    for (std::size_t i = 0; i < units; ++i) {
        const auto unit = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
        if (unit == u'\0') break;
        name[length++] = unit;
    }
    name[length] = u'\0';
    const std::u16string text(name.get(), length);

    if (CapabilityForPrivilege(name.get()).has_value() != Known(text))
        Finding("the name lookup disagrees with the table");
    GrantingPlatform platform;
    if (SetMandate(platform, name.get()) != Known(text))
        Finding("fnSetMandate's result disagrees with the table");
    if (platform.open != platform.closed) Finding("the token was not closed");
    return 0;
}
