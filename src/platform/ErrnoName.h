#pragma once

// An errno value in log lines, by its symbol without the leading "E":
//   ErrnoName    as an enumeration value: ".SRCH", ".SUCCESS" for 0, and
//                "@enumFromInt(N)" for a number with no symbol;
//   ErrnoSymbol  the bare symbol: "NOTTY", "SUCCESS" for 0, and the number
//                in decimal when it has no symbol.

#include <string_view>

#include <fmt/core.h>

#include "base/EnumText.h"

namespace nimbrel::platform {

struct ErrnoName {
  int value;
};

struct ErrnoSymbol {
  int value;
};

// The symbol without its "E"; empty for a number the C library has no symbol for.
std::string_view errnoSymbol(int value) noexcept;

inline EnumText errnoEnumText(int value) noexcept { return {errnoSymbol(value), value}; }

}  // namespace nimbrel::platform

template <>
struct fmt::formatter<nimbrel::platform::ErrnoName> : fmt::formatter<nimbrel::EnumText> {
  fmt::format_context::iterator format(nimbrel::platform::ErrnoName name, fmt::format_context& ctx) const {
    return fmt::formatter<nimbrel::EnumText>::format(nimbrel::platform::errnoEnumText(name.value), ctx);
  }
};

template <>
struct fmt::formatter<nimbrel::platform::ErrnoSymbol> : fmt::formatter<nimbrel::EnumText> {
  fmt::format_context::iterator format(nimbrel::platform::ErrnoSymbol symbol, fmt::format_context& ctx) const;
};
