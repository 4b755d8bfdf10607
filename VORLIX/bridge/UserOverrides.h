#pragma once

// The settings the application lays over the user's configuration files.

#include <cstdint>

#include "bridge/RawValues.h"

namespace vorlix {

class UserOverrides {
 public:
  // What the updater does by itself, from the "auto-update" key.
  enum class AutoUpdateMode : std::uint8_t { off, check, download };
};

template <>
struct RawValues<UserOverrides::AutoUpdateMode> {
  static constexpr std::array<std::string_view, 3> texts{"off", "check", "download"};
};

}  // namespace vorlix
