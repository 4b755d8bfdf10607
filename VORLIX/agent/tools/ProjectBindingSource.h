#pragma once

// Why a tool call is bound to its project; the raw words are shown to the
// model.

#include <cstdint>
#include <string_view>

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

// "named by this call", "client folder", "configured pin", "focused
// window", "session".
std::string_view rawValue(ProjectBindingSource source);

}  // namespace vorlix
