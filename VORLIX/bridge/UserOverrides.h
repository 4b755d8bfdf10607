#pragma once

// The settings the application lays over the user's configuration files.

#include <cstdint>
#include <string_view>

#include "bridge/RawValues.h"

namespace vorlix {

class UserOverrides {
 public:
  // What the updater does by itself, from the "auto-update" key.
  enum class AutoUpdateMode : std::uint8_t { off, check, download };
  // The look the user chose for the application's own windows.
  enum class AppChromeAppearance : std::uint8_t { system, light, dark };

  static UserOverrides& shared();

  // No override can be set yet: the configuration decides.
  AppChromeAppearance appChromeAppearance() const { return AppChromeAppearance::system; }
};

// Posted, with no sender, after an override changed.
inline constexpr std::string_view userOverridesDidChangeNotification = "VORLIXUserOverridesDidChange";

template <>
struct RawValues<UserOverrides::AutoUpdateMode> {
  static constexpr std::array<std::string_view, 3> texts{"off", "check", "download"};
};

}  // namespace vorlix
