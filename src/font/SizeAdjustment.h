#pragma once

// The measure by which a face added to a collection is sized to match the
// primary face. When the face lacks a measure of its own, the next one is
// used: ic_width, then ex_height, cap_height, line_height.

#include <cstdint>

#include "base/NamedEnum.h"

namespace nimbrel::font {

#define NIMBREL_SIZE_ADJUSTMENTS(X) X(none) X(ic_width) X(ex_height) X(cap_height) X(line_height)
NIMBREL_NAMED_ENUM(SizeAdjustment, std::uint8_t, NIMBREL_SIZE_ADJUSTMENTS)

}  // namespace nimbrel::font
