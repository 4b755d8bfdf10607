#pragma once

// Keys that were renamed or retired, still accepted in their old spelling.

#include <optional>
#include <string_view>

namespace nimbrel::config {

class Config;

// Offers an entry that the field parser rejected to the handler of its key;
// whether a handler took it. Keys that are also current ("gtk-tabs-location")
// only reach their handler with values the current key refused.
bool acceptDeprecatedField(Config& config, std::string_view key, std::optional<std::string_view> value) noexcept;

}  // namespace nimbrel::config
