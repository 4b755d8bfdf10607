#pragma once

// The names an enumeration key accepts, as the end of a diagnostic about its
// value: ", valid values are: bar, block, underline, block_hollow".

#include <span>
#include <string_view>

#include "base/Error.h"
#include "base/NamedEnum.h"
#include "base/Writer.h"

namespace nimbrel::config {

// ", valid values are: " and `names` joined by ", ", with nothing after the
// last. Stops at the writer's first error and returns it.
[[nodiscard]] Result<void> writeValidValues(std::span<const std::string_view> names, input::Writer& out) noexcept;

template <input::NamedEnum E>
[[nodiscard]] Result<void> writeValidValues(input::Writer& out) noexcept {
  return writeValidValues(input::enum_names<E>, out);
}

}  // namespace nimbrel::config
