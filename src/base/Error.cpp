#include "base/Error.h"

#include <algorithm>

fmt::format_context::iterator fmt::formatter<nimbrel::Error>::format(nimbrel::Error error,
                                                                     fmt::format_context& ctx) const {
  // Copied rather than formatted: fmt::format_to would call libfmt's
  // formatting engine, whose g++-built symbol a clang build cannot link.
  constexpr std::string_view prefix = "error.";
  const std::string_view name = nimbrel::errorName(error);
  return std::copy(name.begin(), name.end(), std::copy(prefix.begin(), prefix.end(), ctx.out()));
}
