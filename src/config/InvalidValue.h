#pragma once

#include <optional>
#include <string_view>

#include "base/Error.h"
#include "base/Writer.h"

namespace nimbrel::cli {

// `invalid value "blok"`: the value as it is, or null between the quotes when
// there was none. Only the writer's error.
[[nodiscard]] Result<void> writeInvalidValue(input::Writer& out, std::optional<std::string_view> value) noexcept;

}  // namespace nimbrel::cli
