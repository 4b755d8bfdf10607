#pragma once

// One notification line of tmux's control stream, outside a command reply.

#include <optional>
#include <string_view>

#include "terminal/tmux/control/Notification.h"

namespace nimbrel::terminal::tmux::control {

// Where the control stream's warnings are logged.
inline constexpr std::string_view log_scope = "terminal_tmux";

// The notification that `line` (without its line ending) states; `word` is
// the line up to its first space. Nothing for a line of an unknown word, one
// that does not match its word's pattern or whose id does not fit 64 bits:
// those are logged as warnings and dropped. The notification's strings point
// into `line`. "%begin" lines are the caller's.
[[nodiscard]] std::optional<Notification> notificationFromLine(std::string_view word, std::string_view line) noexcept;

}  // namespace nimbrel::terminal::tmux::control
