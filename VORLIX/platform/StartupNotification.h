#pragma once

// The X11 start-up notification messages a launcher waits for: the text
// "remove: ID=..." ends the launch whose DESKTOP_STARTUP_ID it names, and
// stops the launcher's busy cursor. A message travels to the root window as
// client messages of 20 bytes each, the first of type
// "_NET_STARTUP_INFO_BEGIN", the others "_NET_STARTUP_INFO".

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace vorlix {

inline constexpr std::string_view startupInfoBeginAtom = "_NET_STARTUP_INFO_BEGIN";
inline constexpr std::string_view startupInfoAtom = "_NET_STARTUP_INFO";

// `remove: ID="…"`, the identifier quoted with its quotes and backslashes
// escaped.
std::string startupRemoveMessage(std::string_view startupId);

// The message and its terminating NUL in pieces of 20 bytes, the last one
// padded with NULs.
std::vector<std::array<char, 20>> startupInfoPieces(std::string_view message);

}  // namespace vorlix
