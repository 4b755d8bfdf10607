#include "agent/tools/ProjectBindingSource.h"

#include <array>

namespace vorlix {
namespace {

constexpr std::array<std::string_view, 5> raw_values{"named by this call", "client folder", "configured pin",
                                                     "focused window", "session"};

}  // namespace

std::string_view rawValue(ProjectBindingSource source) { return raw_values[static_cast<std::size_t>(source)]; }

}  // namespace vorlix
