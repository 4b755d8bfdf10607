#pragma once

// How one SGR attribute changes a style. The screen applies it to the cursor's
// style and then registers the result in the cursor's page.

#include "terminal/Style.h"
#include "terminal/sgr/Attribute.h"

namespace nimbrel::terminal::sgr {

// Changes the style by the attribute, in place. False for `unknown`, which
// leaves the style (and its registration) untouched.
bool applyAttribute(Style& style, const Attribute& attribute);

}  // namespace nimbrel::terminal::sgr
