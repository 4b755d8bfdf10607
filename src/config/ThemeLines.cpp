/*
 * Filters a source of "--key=value" lines, passing on those whose key a theme may set. A refused
 * line is recorded as a diagnostic and the loop goes on to the next one. After the last line the
 * caller should look at result(), since a diagnostic that could not be recorded ends the lines in
 * the same way.
 */
#include "config/ThemeLines.h"

#include <algorithm>
#include <array>

#include "config/Config.h"
#include "config/MessagePieces.h"

namespace nimbrel::config {

namespace {

constexpr std::array<std::string_view, 10> user_only_keys = {
    "command",     "initial-command", "input", "env",              "working-directory",
    "config-file", "keybind",         "link",  "enquiry-response", "custom-shader",
};

// "--key=value" or "--key".
std::string_view keyOf(std::string_view argument) {
  // Drops the "--", capped at the length because remove_prefix may not go past the end.
  // "--font-size=12" gives "font-size"; without "=" the rest is the key.
  argument.remove_prefix(std::min<std::size_t>(2, argument.size()));
  return argument.substr(0, argument.find('='));
}

}  // namespace

bool allowedInTheme(std::string_view key) noexcept {
  return !key.starts_with("clipboard-") && std::ranges::find(user_only_keys, key) == user_only_keys.end();
}

std::optional<std::string_view> ThemeLines::next() noexcept {
  while (const std::optional<std::string_view> argument = lines_.next()) {
    const std::string_view key = keyOf(*argument);
    if (allowedInTheme(key)) return argument;
    result_ = appendDiagnostic(config_._diagnostics, lines_.location(),
                               {{"theme ", theme_name_, ": key ", key, " is not allowed in a theme"}});
    if (!result_) return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace nimbrel::config
