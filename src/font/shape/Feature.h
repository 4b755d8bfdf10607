#pragma once

// One OpenType feature setting as the user configures it: a four-byte tag
// such as "liga" and its value (0 off, 1 on, more picks an alternate).

#include "platform/fonts/OpenTypeFeature.h"

namespace nimbrel::font::shape {

using Feature = platform::fonts::OpenTypeFeature;

}  // namespace nimbrel::font::shape
