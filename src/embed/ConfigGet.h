#pragma once

// Reading one configuration value in the C form the embedding header gives
// for its key (config/KeyCForms.h).

#include <string_view>

namespace nimbrel::config {
class Config;
}

namespace nimbrel::embed {

// Writes the value of the key named exactly `key` to `out` and returns true;
// false, writing nothing, for no such key, a key that cannot be read, or an
// unset key that reads as false. Texts, paths and lists point into the
// record; names are static.
bool getConfigValue(const config::Config& config, std::string_view key, void* out) noexcept;

}  // namespace nimbrel::embed
