#include "platform/ErrnoName.h"

#include <string.h>

#include <string_view>

#include <fmt/format.h>

fmt::format_context::iterator fmt::formatter<nimbrel::platform::ErrnoName>::format(
    nimbrel::platform::ErrnoName name, fmt::format_context& ctx) const {
  // glibc names 0 "0", which is no symbol.
  if (name.value == 0) return fmt::format_to(ctx.out(), ".SUCCESS");
  const char* symbol = strerrorname_np(name.value);
  if (symbol == nullptr) return fmt::format_to(ctx.out(), "@enumFromInt({})", name.value);
  std::string_view text = symbol;
  if (text.starts_with('E')) text.remove_prefix(1);
  return fmt::format_to(ctx.out(), ".{}", text);
}
