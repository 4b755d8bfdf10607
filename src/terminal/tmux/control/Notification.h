#pragma once

// What tmux's control-mode stream says, one value per notification line or
// command reply. Every byte string is a view into the parser's line buffer,
// valid until the parser's next `put` or its release; nothing is unescaped,
// so `Output::data` still holds tmux's own escapes.

#include <cstdint>
#include <string_view>
#include <variant>

#include "base/Error.h"
#include "base/Writer.h"

namespace nimbrel::terminal::tmux::control {

// Control mode begins (made by the stream handler at the start of the DCS).
struct Enter {};
// Control mode ends: the DCS ended, or a line outside a reply did not start
// with "%".
struct Exit {};
// A command reply closed by "%end" or "%error": its text.
struct BlockEnd {
  std::string_view data;
};
struct BlockErr {
  std::string_view data;
};
struct Output {
  std::uint64_t pane_id;
  std::string_view data;
};
struct SessionChanged {
  std::uint64_t id;
  std::string_view name;
};
struct SessionsChanged {};
struct LayoutChange {
  std::uint64_t window_id;
  std::string_view layout;
  std::string_view visible_layout;
  std::string_view raw_flags;
};
struct WindowAdd {
  std::uint64_t id;
};
struct WindowRenamed {
  std::uint64_t id;
  std::string_view name;
};
struct WindowPaneChanged {
  std::uint64_t window_id;
  std::uint64_t pane_id;
};
struct ClientDetached {
  std::string_view client;
};
struct ClientSessionChanged {
  std::string_view client;
  std::uint64_t session_id;
  std::string_view name;
};

struct Notification {
  // The alternatives in tag order: a value's index is its tag.
  using Payload = std::variant<Enter, Exit, BlockEnd, BlockErr, Output, SessionChanged, SessionsChanged, LayoutChange,
                               WindowAdd, WindowRenamed, WindowPaneChanged, ClientDetached, ClientSessionChanged>;

  Payload payload;

  // The text form in log lines:
  //   terminal.tmux.control.Notification{ .window_add = .{ .id = 3 } }
  //   terminal.tmux.control.Notification{ .output = .{ .pane_id = 1, .data = { 104, 105 } } }
  //   terminal.tmux.control.Notification{ .block_end = "ok" }   reply text trimmed, not escaped
  //   terminal.tmux.control.Notification{ .exit = void }
  // Only the writer's error.
  [[nodiscard]] Result<void> format(input::Writer& out) const noexcept;
};

}  // namespace nimbrel::terminal::tmux::control
