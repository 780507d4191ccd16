#pragma once

#include <string>
#include <vector>

#include "OrbKey/round_button.h"
#include "Quillon/Platform/headless_host.h"
#include "Quillon/Platform/image.h"
#include "options.h"

namespace OrbKeyRender {

// An OrbKey whose state fields the command sets and reports.
class RenderKey : public Quillon::OrbKey {
  public:
    using OrbKey::KeyState;
    using OrbKey::MouseState;

    // The lines of --geometry for the state after a painting pass.
    std::vector<std::string> GeometryLines() const;
};

// Puts key on form and sets everything the options say, in the order size,
// icon, icon width, focus, pointer, keys, enabling, focus ring, colours.
void Configure(RenderKey& key, Quillon::Platform::HeadlessForm& form, const Options& options);

// Runs one painting pass of key on form and returns its image.
const Quillon::Platform::ArgbImage& PaintOnce(RenderKey& key,
                                              Quillon::Platform::HeadlessForm& form);

// One labelled sheet: icons 0 to 5 and one out-of-range value in the normal,
// pointer-over, pressed, focused with focus ring and disabled looks, with the
// size, icon width and colours of options.
Quillon::Platform::ArgbImage Gallery(const Options& options);

}  // namespace OrbKeyRender
