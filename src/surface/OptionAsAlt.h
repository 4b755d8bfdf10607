#pragma once

// Whether the Alt key the platform reports acts as alt for the child, or as
// the key that types a layout's second set of characters.

#include <optional>

#include "config/Enumerations.h"
#include "input/KeyEncoder.h"

namespace nimbrel::surface {

// The macos-option-as-alt setting when it is set; unset, alt under the U.S.
// layouts (`us_layout`), whose characters are all typed without it, and the
// layout's key elsewhere.
[[nodiscard]] input::KeyEncoder::OptionAsAlt optionAsAltUnder(std::optional<config::MacosOptionAsAlt> setting,
                                                              bool us_layout) noexcept;

}  // namespace nimbrel::surface
