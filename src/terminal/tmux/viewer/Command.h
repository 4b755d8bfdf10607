#pragma once

// The commands the viewer writes to tmux, and the text of each. Every text is
// one line; ids are written as decimal numbers, so nothing tmux sent the
// viewer ever reaches a command.

#include <cstdint>

#include "base/Error.h"
#include "base/Writer.h"

namespace nimbrel::terminal::tmux::viewer {

struct Command {
  enum class Tag : std::uint8_t { list_windows, pane_history, pane_visible, list_panes, tmux_version };

  Tag tag;
  std::uint64_t id = 0;    // the pane of a capture
  bool alternate = false;  // a capture of the pane's saved screen ("-a")

  static constexpr Command listWindows() { return {Tag::list_windows}; }
  static constexpr Command paneHistory(std::uint64_t id, bool alternate) { return {Tag::pane_history, id, alternate}; }
  static constexpr Command paneVisible(std::uint64_t id, bool alternate) { return {Tag::pane_visible, id, alternate}; }
  static constexpr Command listPanes() { return {Tag::list_panes}; }
  static constexpr Command tmuxVersion() { return {Tag::tmux_version}; }

  friend constexpr bool operator==(const Command&, const Command&) = default;

  // The line written to tmux, line feed included. Only the writer's error.
  [[nodiscard]] Result<void> write(input::Writer& out) const noexcept;
};

}  // namespace nimbrel::terminal::tmux::viewer
