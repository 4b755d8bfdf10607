#pragma once

// What kind of display the application runs on, read from the GUI's platform
// name: only an X11 session lets one client take the keyboard and mouse from
// the others.

#include <cstdint>
#include <string_view>

namespace vorlix {

enum class DisplaySession : std::uint8_t { x11, wayland, offscreen };

// "xcb" is X11, any "wayland…" name Wayland, anything else (offscreen,
// minimal, none) a session without a display server.
constexpr DisplaySession displaySessionOfPlatform(std::string_view platformName) {
  if (platformName == "xcb") return DisplaySession::x11;
  if (platformName.starts_with("wayland")) return DisplaySession::wayland;
  return DisplaySession::offscreen;
}

}  // namespace vorlix
