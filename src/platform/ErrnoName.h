#pragma once

// An errno value as log lines print it: a dot and the symbol without its
// leading "E" (".SRCH" for ESRCH, ".SUCCESS" for 0), and a number the C
// library has no symbol for as "@enumFromInt(N)".

#include <fmt/core.h>

namespace nimbrel::platform {

struct ErrnoName {
  int value;
};

}  // namespace nimbrel::platform

template <>
struct fmt::formatter<nimbrel::platform::ErrnoName> : fmt::formatter<fmt::string_view> {
  fmt::format_context::iterator format(nimbrel::platform::ErrnoName name, fmt::format_context& ctx) const;
};
