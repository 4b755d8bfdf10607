#pragma once

// A text style as the inspector shows it: its three colours and the
// attributes that are set, in a two-column table drawn into the current
// Dear ImGui window. Nothing of the style or palette is changed or kept.

#include "terminal/ColorSet.h"
#include "terminal/Style.h"

namespace nimbrel::inspector {

// The style's colours, resolved through `palette` when there is one
// (nullptr for none), and its set attributes, then a note that what is not
// shown is not set.
void renderStyle(const terminal::Style& style, const terminal::Palette* palette) noexcept;

// One colour under the identifier scope `name`: "default", "Palette N" with
// the palette's entry when a palette is given, or the RGB value.
void renderColor(const char* name, const terminal::Style::Color& color, const terminal::Palette* palette) noexcept;

}  // namespace nimbrel::inspector
