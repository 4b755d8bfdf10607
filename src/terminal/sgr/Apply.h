#pragma once

// How one SGR attribute changes a style. The screen applies it to the cursor's
// style and then registers the result in the cursor's page.

#include <optional>

#include "terminal/Style.h"
#include "terminal/sgr/Attribute.h"

namespace nimbrel::terminal::sgr {

// The style after the attribute, or nothing for `unknown`, which must leave
// the style (and its registration) untouched.
std::optional<Style> applyAttribute(const Style& style, const Attribute& attribute);

}  // namespace nimbrel::terminal::sgr
