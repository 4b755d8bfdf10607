#include "terminal/palette/TerminalPaletteSettingArguments.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "base/TrimmedText.h"

namespace vorlix::TerminalPaletteSettingArguments {
FontSizeChange fontSizeChange(std::string_view typed) {
  std::string_view text = trimmingBlanks(typed);
  if (text.empty()) return ClearSetting{};
  // from_chars reads the C locale's form, never white space (so a line break
  // left around the number refuses it), and no "+" of its own.
  if (text.size() > 1 && text.front() == '+' && text[1] != '-' && text[1] != '+') text.remove_prefix(1);
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size()) return IgnoreArgument{};
  if (!std::isfinite(value) || value <= 0) return IgnoreArgument{};
  return value;
}

std::optional<std::string> fontSizeDefault(std::optional<double> stored) {
  if (!stored || !std::isfinite(*stored)) return std::nullopt;
  // Adding 0 turns the -0 of a small negative size into 0.
  char digits[400];
  std::snprintf(digits, sizeof digits, "%.0f", std::trunc(*stored) + 0.0);
  return digits;
}

std::optional<std::string> tabTitleOverride(std::string_view typed) { return trimmedNonEmpty(typed); }

std::optional<std::string> themeOverride(std::string_view typed) {
  const std::string_view text = trimmingBlanks(typed);
  if (text.empty()) return std::nullopt;
  return std::string(text);
}

}  // namespace vorlix::TerminalPaletteSettingArguments
