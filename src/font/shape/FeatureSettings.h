#pragma once

// The `font-feature` values: each text holds settings separated by commas,
// written "liga", "+liga", "-liga", "liga on", "liga off", "liga=2" or
// "liga 2", the tag optionally quoted. A setting that cannot be read is
// logged with its text and left out; the others are kept in order.

#include <span>
#include <string_view>

#include "base/Allocator.h"
#include "base/Error.h"
#include "base/GrowableArray.h"
#include "font/shape/Feature.h"

namespace nimbrel::font::shape {

// Appends the settings of every text to `features`. OutOfMemory, with the
// settings appended so far kept.
[[nodiscard]] Result<void> parseFeatureSettings(Allocator& allocator, std::span<const std::string_view> texts,
                                                GrowableArray<Feature>& features) noexcept;

}  // namespace nimbrel::font::shape
