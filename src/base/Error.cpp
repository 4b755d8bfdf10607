#include "base/Error.h"

#include <algorithm>

fmt::format_context::iterator fmt::formatter<nimbrel::Error>::format(nimbrel::Error error,
                                                                     fmt::format_context& ctx) const {
  const std::string_view name = nimbrel::errorName(error);
  return std::copy(name.begin(), name.end(), fmt::format_to(ctx.out(), "error."));
}
