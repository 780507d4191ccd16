// Two round buttons on the headless host's form, clicked by the program:
// forward twice with the pointer, back once with the Enter key.
#include <Quillon/Platform/headless_host.h>

#include <cstdio>

#include "two_keys.h"

int main() {
    using Quillon::Platform::Point;

    TwoKeys keys;
    Quillon::Platform::HeadlessForm form;
    form.Add(keys.back, {0, 0});
    form.Add(keys.forward, {60, 0});
    form.DoEvents();

    const Point forwardCentre{60 + 24, 24};
    for (int i = 0; i < 2; ++i) {
        form.PressPointer(forwardCentre);
        form.ReleasePointer(forwardCentre);
    }
    // A corner of the button's square lies outside its round shape: no click.
    form.PressPointer({61, 1});
    form.ReleasePointer({61, 1});

    form.Focus(keys.back);
    form.PressKey(Quillon::Platform::Keys::Enter);
    form.ReleaseKey(Quillon::Platform::Keys::Enter);
    std::printf("painted %d times after the clicks\n", form.DoEvents());

    // The controls leave the form before they are destroyed.
    form.Remove(keys.back);
    form.Remove(keys.forward);
    return keys.steps == 1 ? 0 : 1;
}
