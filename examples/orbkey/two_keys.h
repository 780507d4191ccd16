#pragma once

// Two round buttons and what their clicks do; the host programs put them on a
// form of their host and deliver the input.
#include <OrbKey/round_button.h>

#include <cstdio>

struct TwoKeys {
    Quillon::OrbKey back;
    Quillon::OrbKey forward;
    int steps = 0;

    TwoKeys() {
        back.Size({48, 48});
        back.IconNumber(1);  // left arrow
        forward.Size({48, 48});
        forward.IconNumber(0);  // right arrow
        // A screen reader hears the icons' names, "Back" and "Next";
        // AccessibleName("...") gives a button another.
        // Click is raised for a press and release of the left button inside
        // the round shape, for Enter, and for Space going up.
        back.Click.Add([this](Quillon::Platform::Control&, const Quillon::Platform::EventArgs&) {
            --steps;
            std::printf("back: step %d\n", steps);
        });
        forward.Click.Add([this](Quillon::Platform::Control&, const Quillon::Platform::EventArgs&) {
            ++steps;
            std::printf("forward: step %d\n", steps);
        });
    }
};
