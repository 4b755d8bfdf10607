#pragma once

// For tests: notifications as tmux sends them, the viewer's actions as
// short texts, and a viewer brought to the point where it runs.

#include <fmt/core.h>

#include <string>
#include <vector>

#include "base/TextBuffer.h"
#include "terminal/TestStream.h"
#include "terminal/tmux/TestLayouts.h"
#include "terminal/tmux/viewer/Viewer.h"

namespace nimbrel::terminal::tmux::viewer::testing {

using control::Notification;

inline Notification blockEnd(std::string_view text) { return {control::BlockEnd{text}}; }
inline Notification blockErr(std::string_view text) { return {control::BlockErr{text}}; }
inline Notification sessionChanged() { return {control::SessionChanged{1, "s"}}; }
inline Notification output(std::uint64_t pane, std::string_view data) { return {control::Output{pane, data}}; }
inline Notification windowAdd() { return {control::WindowAdd{1}}; }
inline Notification exitNotification() { return {control::Exit{}}; }
inline Notification layoutChange(std::uint64_t window, std::string_view layout) {
  return {control::LayoutChange{window, layout, layout, ""}};
}

// The line written for `command`, without its line feed.
inline std::string line(const Command& command) {
  TextBuffer out(heapAllocator());
  (void)command.write(out);
  std::string text(out.text());
  text.pop_back();
  return text;
}

// "exit", "command <line>" or "windows <id>,<id>".
inline std::string describe(const Action& action) {
  if (std::holds_alternative<Action::Exit>(action.payload)) return "exit";
  if (const auto* command = std::get_if<Action::Command>(&action.payload)) {
    std::string text(command->text);
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return "command " + text;
  }
  std::string ids;
  for (const Window& window : std::get<Action::Windows>(action.payload).windows) {
    ids += (ids.empty() ? "" : ",") + std::to_string(window.id);
  }
  return "windows " + ids;
}

inline std::string commandAction(const Command& command) { return "command " + line(command); }

inline std::vector<std::string> step(Viewer& viewer, const Notification& notification) {
  std::vector<std::string> described;
  for (const Action& action : viewer.next(notification)) described.push_back(describe(action));
  return described;
}

inline std::vector<Command> queued(const Viewer& viewer) {
  std::vector<Command> commands;
  for (std::size_t i = 0; i < viewer.commands().size(); ++i) commands.push_back(viewer.commands()[i]);
  return commands;
}

inline std::vector<std::uint64_t> paneIds(const Viewer& viewer) {
  std::vector<std::uint64_t> ids;
  for (const Pane* pane : viewer.panes()) ids.push_back(pane->id);
  return ids;
}

// A list-windows line of session 0.
inline std::string windowLine(std::uint64_t id, std::string_view body) {
  return fmt::format("$0 @{} 80 24 {}", id, tmux::testing::withChecksum(body));
}

// A running viewer with its version answered; list_windows is in flight.
inline ViewerPtr runningViewer(Allocator& alloc = heapAllocator()) {
  ViewerPtr viewer = *Viewer::create(alloc);
  viewer->next(blockEnd(""));
  viewer->next(sessionChanged());
  viewer->next(blockEnd("3.3a"));
  return viewer;
}

// Answers every queued command with an empty reply.
inline void answerAll(Viewer& viewer) {
  while (!viewer.commands().empty() && viewer.state() == Viewer::State::command_queue) viewer.next(blockEnd(""));
}

// The text of each row of the pane's active screen, a wide character as one
// "?", trailing spaces trimmed.
inline std::vector<std::string> rows(const Pane& pane) {
  std::vector<std::string> lines;
  const Screen& screen = pane.terminal.screen();
  for (std::uint32_t y = 0; y < screen.rows(); ++y) {
    std::string row;
    for (std::uint16_t x = 0; x < screen.cols(); ++x) {
      const CellContent cell = readActive(screen, x, y);
      if (cell.wide == Cell::Wide::spacer_tail) continue;
      const char32_t c = cell.text.empty() ? U' ' : cell.text[0];
      row += c < 0x80 ? char(c) : '?';
    }
    lines.push_back(row.substr(0, row.find_last_not_of(' ') + 1));
  }
  return lines;
}

}  // namespace nimbrel::terminal::tmux::viewer::testing
