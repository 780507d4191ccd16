#include "privilege_steps.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace ClrUtil::detail {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// The two handles differ so that the recorded text shows which one reached a call: 0x7001 must go
// to OpenToken, 0x7002 to AdjustPrivileges and CloseToken.
constexpr std::uintptr_t kProcess = 0x7001;
constexpr std::uintptr_t kToken = 0x7002;
// A negative high part shows that the signed half is carried over whole: -2 must appear in the
// record as fe ff ff ff.
constexpr Luid kLookedUp{0x13, -2};

// Which call of the enabling sequence fails, if any.
enum class Failure { kNone, kOpen, kLookup, kAdjust, kNotAllAssigned };

// The texts end up in generated test names, so each must be unique and made of letters, digits or
// underscores.
const char* FailureName(Failure failure) {
    switch (failure) {
        case Failure::kNone:
            return "Enabled";
        case Failure::kOpen:
            return "TokenNotOpened";
        case Failure::kLookup:
            return "NameUnknown";
        case Failure::kAdjust:
            return "AdjustFails";
        case Failure::kNotAllAssigned:
            return "PrivilegeNotHeld";
    }
    return "?";
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Failure.
void PrintTo(Failure failure, std::ostream* out) { *out << FailureName(failure); }

// Records every platform call with the values it was given.
class RecordingPlatform final : public PrivilegePlatform {
  public:
    explicit RecordingPlatform(Failure failure = Failure::kNone) : failure_(failure) {}

    std::vector<std::string> calls;
    // Keeps the pointer itself, not the text, so tests can check that the same address was passed
    // on; it stays null when the lookup is never reached.
    const char16_t* lookedUpName = nullptr;
    std::array<unsigned char, 16> recordBytes{};
    bool previousGiven = false;
    bool returnLengthGiven = false;

    ProcessHandle TakeCurrentProcess() override {
        calls.push_back("TakeCurrentProcess");
        return ProcessHandle{kProcess};
    }
    bool OpenToken(ProcessHandle process, std::uint32_t desiredAccess,
                   TokenHandle* token) override {
        // Recorded before the failure check, so a failing call still shows in the sequence.
        calls.push_back("OpenToken process=" + Hex(process.value) +
                        " access=" + std::to_string(desiredAccess));
        if (failure_ == Failure::kOpen) return false;
        token->value = kToken;
        return true;
    }
    bool LookupPrivilege(const char16_t* systemName, const char16_t* name, Luid* luid) override {
        calls.push_back(std::string("LookupPrivilege system=") + (systemName ? "set" : "null"));
        lookedUpName = name;
        if (failure_ == Failure::kLookup) return false;
        *luid = kLookedUp;
        return true;
    }
    AdjustResult AdjustPrivileges(TokenHandle token, bool disableAll,
                                  const TokenPrivileges* newState, std::uint32_t bufferLength,
                                  TokenPrivileges* previousState,
                                  std::uint32_t* returnLength) override {
        calls.push_back("AdjustPrivileges token=" + Hex(token.value) + " disableAll=" +
                        std::to_string(disableAll) + " length=" + std::to_string(bufferLength));
        // Copied during the call because the record is a local variable of the enabling step and
        // is gone once SetMandate returns.
        std::memcpy(recordBytes.data(), newState, sizeof recordBytes);
        previousGiven = previousState != nullptr;
        returnLengthGiven = returnLength != nullptr;
        // Neither output parameter is written, so the enabling step has to manage without their
        // contents.
        if (failure_ == Failure::kAdjust) return AdjustResult::kFailed;
        if (failure_ == Failure::kNotAllAssigned) return AdjustResult::kNotAllAssigned;
        return AdjustResult::kAssigned;
    }
    bool RequestExit(std::uint32_t flags, std::uint32_t reason) override {
        calls.push_back("RequestExit flags=" + std::to_string(flags) +
                        " reason=" + std::to_string(reason));
        return true;
    }
    bool CloseToken(TokenHandle token) override {
        calls.push_back("CloseToken token=" + Hex(token.value));
        return true;
    }

  private:
    static std::string Hex(std::uintptr_t value) {
        char text[32];
        // The # flag adds the 0x prefix that the expected lists contain, as in 0x7001; zero would
        // print as a plain 0.
        std::snprintf(text, sizeof text, "%#lx", static_cast<unsigned long>(value));
        return text;
    }
    Failure failure_;
};

// Access 40 is 0x20 | 0x08, adjust plus query. There is no CloseToken, since a failed open leaves
// nothing to close.
const std::vector<std::string> kUpToOpen{"TakeCurrentProcess",
                                         "OpenToken process=0x7001 access=40"};
// The token is open by the time the lookup fails, so it must still be closed, without any
// adjusting.
const std::vector<std::string> kUpToLookup{
    "TakeCurrentProcess", "OpenToken process=0x7001 access=40", "LookupPrivilege system=null",
    "CloseToken token=0x7002"};
// Shared by success and both adjusting failures: the calls are the same and only the result
// differs. Length 16 is the size of the one-entry record.
const std::vector<std::string> kWhole{
    "TakeCurrentProcess", "OpenToken process=0x7001 access=40", "LookupPrivilege system=null",
    "AdjustPrivileges token=0x7002 disableAll=0 length=16", "CloseToken token=0x7002"};

struct MandateCase {
    const char* label;
    Failure failure;
    const std::vector<std::string>* calls;
    bool result;
    MandateReason reason;
};

void PrintTo(const MandateCase& c, std::ostream* out) { *out << c.label; }

std::string MandateCaseName(const ::testing::TestParamInfo<MandateCase>& param) {
    return param.param.label;
}

class SetMandateSteps : public ::testing::TestWithParam<MandateCase> {};

TEST_P(SetMandateSteps, CallsInOrderAndClosesTheOpenedToken) {
    const MandateCase& c = GetParam();
    RecordingPlatform platform(c.failure);
    const char16_t name[] = u"SeDebugPrivilege";

    EXPECT_EQ(SetMandate(platform, name), c.result);
    EXPECT_THAT(platform.calls, ElementsAreArray(*c.calls));
    RecordingPlatform again(c.failure);
    EXPECT_EQ(SetMandateWithReason(again, name), c.reason);
    EXPECT_EQ(again.calls, platform.calls) << "the reason comes from the same steps";
    if (c.failure != Failure::kOpen) {
        EXPECT_EQ(platform.lookedUpName, name) << "the caller's name is passed on as it is";
    }
}

INSTANTIATE_TEST_SUITE_P(Outcomes, SetMandateSteps,
                         ::testing::Values(MandateCase{"Assigned", Failure::kNone, &kWhole, true,
                                                       MandateReason::kEnabled},
                                           MandateCase{"TokenNotOpened", Failure::kOpen, &kUpToOpen,
                                                       false, MandateReason::kNotPermitted},
                                           MandateCase{"NameUnknown", Failure::kLookup,
                                                       &kUpToLookup, false,
                                                       MandateReason::kUnknownName},
                                           MandateCase{"AdjustFails", Failure::kAdjust, &kWhole,
                                                       false, MandateReason::kNotPermitted},
                                           MandateCase{"PrivilegeNotHeld", Failure::kNotAllAssigned,
                                                       &kWhole, false, MandateReason::kNotHeld}),
                         MandateCaseName);

TEST(SetMandateRecord, HoldsOneEnabledEntryForTheLookedUpIdentifier) {
    RecordingPlatform platform;
    ASSERT_TRUE(SetMandate(platform, u"SeShutdownPrivilege"));

    // count 1, identifier low then high part, attributes 2: little-endian.
    EXPECT_THAT(platform.recordBytes, ElementsAre(1, 0, 0, 0,              //
                                                  0x13, 0, 0, 0,           //
                                                  0xfe, 0xff, 0xff, 0xff,  //
                                                  2, 0, 0, 0));
    EXPECT_TRUE(platform.previousGiven);
    EXPECT_TRUE(platform.returnLengthGiven);
}

struct RequestCase {
    const char* label;
    void (*operation)(PrivilegePlatform&);
    const char* request;
};

void PrintTo(const RequestCase& c, std::ostream* out) { *out << c.label; }

std::string RequestCaseName(
    const ::testing::TestParamInfo<std::tuple<RequestCase, Failure>>& param) {
    // Joins both parts, for example Reset and NameUnknown to ResetNameUnknown, which keeps the
    // names of all combinations distinct.
    return std::string(std::get<0>(param.param).label) + FailureName(std::get<1>(param.param));
}

class RequestSteps : public ::testing::TestWithParam<std::tuple<RequestCase, Failure>> {};

// The request follows the enabling of the shutdown privilege however that
// went, with the operation's own flags and reason 0.
TEST_P(RequestSteps, EnableShutdownPrivilegeThenRequestWhateverItGave) {
    const auto& [op, failure] = GetParam();
    RecordingPlatform platform(failure);

    op.operation(platform);

    // Failures from the adjusting call onwards share the whole sequence, as does success. This is
    // a copy, so the request appended below does not leak into the shared lists.
    std::vector<std::string> expected = failure == Failure::kOpen     ? kUpToOpen
                                        : failure == Failure::kLookup ? kUpToLookup
                                                                      : kWhole;
    expected.push_back(op.request);
    EXPECT_THAT(platform.calls, ElementsAreArray(expected));
    if (failure != Failure::kOpen) {
        // Compares addresses, which works across source files because an inline constexpr variable
        // is one object in the whole program.
        EXPECT_EQ(platform.lookedUpName, kShutdownPrivilegeName)
            << "the library's own constant is passed by address";
    }
}

// Two operations times five outcomes give ten tests; restart must send flag 2 and shutdown flag 1.
INSTANTIATE_TEST_SUITE_P(
    Operations, RequestSteps,
    ::testing::Combine(::testing::Values(RequestCase{"Reset", &ResetWindows,
                                                     "RequestExit flags=2 reason=0"},
                                         RequestCase{"Shutdown", &ShutdownWindows,
                                                     "RequestExit flags=1 reason=0"}),
                       ::testing::Values(Failure::kNone, Failure::kOpen, Failure::kLookup,
                                         Failure::kAdjust, Failure::kNotAllAssigned)),
    RequestCaseName);

TEST(ShutdownPrivilegeName, IsTheNulTerminatedUtf16Name) {
    EXPECT_EQ(std::u16string(kShutdownPrivilegeName), u"SeShutdownPrivilege");
    // std::size counts the terminator, so 19 characters give 20, whereas the string comparison
    // above stops before it.
    EXPECT_EQ(std::size(kShutdownPrivilegeName), 20u);
}

}  // namespace
}  // namespace ClrUtil::detail
