#pragma once

// What the viewer asks its owner to do, in order: write a command to tmux,
// take note of the current windows, or end the mirror.

#include <span>
#include <string_view>
#include <variant>

#include "base/Error.h"
#include "base/Writer.h"
#include "terminal/tmux/viewer/Window.h"

namespace nimbrel::terminal::tmux::viewer {

struct Action {
  // The viewer gave up: the mirror is over.
  struct Exit {};
  // One command line, line feed included, to write to tmux as it is.
  struct Command {
    std::string_view text;
  };
  // The full current window list.
  struct Windows {
    std::span<const Window> windows;
  };
  using Payload = std::variant<Exit, Command, Windows>;

  Payload payload;

  // The text form in log lines:
  //   terminal.tmux.viewer.Viewer.Action{ .exit = void }
  //   terminal.tmux.viewer.Viewer.Action{ .command = "list-panes -F ..." }   trimmed, not escaped
  //   terminal.tmux.viewer.Viewer.Action{ .windows = { .{ .id = 1, .width = 80, ... } } }
  // Only the writer's error.
  [[nodiscard]] Result<void> format(input::Writer& out) const noexcept;
};

}  // namespace nimbrel::terminal::tmux::viewer
