#pragma once

// Why a tool call is bound to its project; its raw words are shown to the
// model.

#include <array>
#include <cstdint>
#include <string_view>

#include "bridge/RawValues.h"

namespace vorlix {

enum class ProjectBindingSource : std::uint8_t {
  // The call's own "project" argument.
  explicit_,
  clientFolder,
  configuredPin,
  // The focused window.
  frozen,
  // The chat; a context made without a binding.
  session,
};

template <>
struct RawValues<ProjectBindingSource> {
  static constexpr std::array<std::string_view, 5> texts{"named by this call", "client folder", "configured pin",
                                                         "focused window", "session"};
};

}  // namespace vorlix
