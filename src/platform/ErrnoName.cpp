/*
 * Turns an errno value into its symbol without the leading E, and formats it with the decimal
 * number as a fallback.
 */
#include "platform/ErrnoName.h"

#include <string.h>

#include <fmt/format.h>

namespace nimbrel::platform {

std::string_view errnoSymbol(int value) noexcept {
  // glibc names 0 "0", which is no symbol.
  if (value == 0) return "SUCCESS";
  const char* symbol = strerrorname_np(value);
  // An empty view tells callers that there is no symbol; 41 on Linux takes this path and prints as
  // "41".
  if (symbol == nullptr) return {};
  std::string_view text = symbol;
  if (text.starts_with('E')) text.remove_prefix(1);
  return text;
}

}  // namespace nimbrel::platform

fmt::format_context::iterator fmt::formatter<nimbrel::platform::ErrnoSymbol>::format(
    nimbrel::platform::ErrnoSymbol symbol, fmt::format_context& ctx) const {
  const std::string_view text = nimbrel::platform::errnoSymbol(symbol.value);
  if (text.empty()) return fmt::format_to(ctx.out(), "{}", symbol.value);
  return fmt::format_to(ctx.out(), "{}", text);
}
