#pragma once

// The behaviour that every host's form shows alike, as one table of cases
// (form_behaviour_test.cpp) that each host's test program runs with input of
// its own: injected on the headless host, real input through the window
// system elsewhere.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Quillon/Platform/events.h"
#include "Quillon/Platform/form.h"
#include "Quillon/Platform/geometry.h"

namespace Quillon::Platform::Testing {

class HostInput {
  public:
    virtual ~HostInput() = default;
    // Why the host cannot run here (no display, a tool missing), or empty.
    virtual std::string SkipReason() = 0;
    // The form of the table, 200 x 80, made and shown on first use and kept
    // for the test program (showing and destroying windows is slow on some
    // window systems).
    virtual Form& TheForm() = 0;
    // The pointer to point of the form's client area.
    virtual void MoveTo(Form& form, Point point) = 0;
    virtual void Press(Form& form, MouseButtons button) = 0;
    virtual void Release(Form& form, MouseButtons button) = 0;
    // The key with its modifiers goes down and comes up.
    virtual void Key(Form& form, Keys keyData) = 0;
    // Returns once the form has handled everything sent so far, its paints
    // included.
    virtual void Settle(Form& form) = 0;
};

// The host of this test program.
HostInput& TheHostInput();

// The key presses and releases of keyData as a person types it: each
// modifier key goes down first and up last. Each stroke carries the key
// data of the notification it gives: a modifier key's own flag is held
// while it is down, as on Windows (Shift going down is Shift with the Shift
// flag, coming up plain Shift).
inline std::vector<std::pair<Keys, bool>> KeyStrokes(Keys keyData) {
    constexpr std::pair<Keys, Keys> kModifierKeys[] = {
        {Keys::Shift, static_cast<Keys>(16)},
        {Keys::Control, static_cast<Keys>(17)},
        {Keys::Alt, static_cast<Keys>(18)},
    };
    std::vector<std::pair<Keys, bool>> strokes;
    Keys held = Keys::None;
    for (const auto& [flag, key] : kModifierKeys) {
        if ((keyData & flag) != flag) continue;
        held = held | flag;
        strokes.emplace_back(key | held, true);
    }
    strokes.emplace_back(keyData, true);
    strokes.emplace_back(keyData, false);
    for (auto it = std::rbegin(kModifierKeys); it != std::rend(kModifierKeys); ++it) {
        if ((keyData & it->first) != it->first) continue;
        held = static_cast<Keys>(static_cast<int>(held) & ~static_cast<int>(it->first));
        strokes.emplace_back(it->second | held, false);
    }
    return strokes;
}

}  // namespace Quillon::Platform::Testing
