// The replies to the viewer's commands: the version, the captured content of
// new panes, and the pane states restored into their terminals.

#include <optional>

#include "platform/log/Log.h"
#include "terminal/tmux/viewer/PaneState.h"
#include "terminal/tmux/viewer/ReplyFields.h"
#include "terminal/tmux/viewer/Viewer.h"

namespace nimbrel::terminal::tmux::viewer {

namespace {

std::string_view trimmed(std::string_view text) noexcept {
  constexpr std::string_view blanks = " \t\r\n";
  const std::size_t first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(blanks) + 1 - first);
}

// Which of our screens a capture fills, or none. tmux keeps its history with
// its main screen and none for the screen it saved, and captures its current
// screen without "-a" and the saved one with it: while the pane shows its
// alternate screen, the saved screen is the main one.
std::optional<ScreenKey> captureTarget(const Command& command, bool tmux_alternate_on) noexcept {
  using enum ScreenKey;
  if (command.tag == Command::Tag::pane_history) {
    if (!command.alternate) return primary;
    // Nothing to restore; with no history tmux would answer with a visible row.
    if (tmux_alternate_on) return std::nullopt;
    return alternate;
  }
  return command.alternate == tmux_alternate_on ? primary : alternate;
}

// The cursor of `screen` to column `x`, row `y`, when they lie on it.
bool moveCursor(Screen& screen, std::uint64_t x, std::uint64_t y) noexcept {
  if (x >= screen.cols() || y >= screen.rows()) return false;
  screen.cursorAbsolute(grid::Row(std::uint16_t(y)), grid::Column(std::uint16_t(x)));
  screen.cursor.pending_wrap = false;
  return true;
}

// A reply is a text of its own: it starts from the ground state and leaves
// the pane's stream as it was.
void feedReply(Terminal& terminal, std::string_view reply) noexcept {
  TerminalStream<StreamHandler> stream{StreamHandler(terminal)};
  stream.nextSlice(reply);
}

void applyPaneState(Terminal& terminal, const PaneState& state) noexcept {
  Screen& current = terminal.screen();
  moveCursor(current, state.cursor_x, state.cursor_y);
  constexpr std::pair<std::string_view, CursorShape> shapes[] = {
      {"bar", CursorShape::bar}, {"block", CursorShape::block}, {"underline", CursorShape::underline}};
  for (const auto& [name, shape] : shapes) {
    if (state.cursor_shape == name) current.cursor.shape = shape;
  }
  if (state.alternate_on) {
    // tmux's cursor of the main screen, which leaving the alternate screen
    // restores.
    Screen& main = *terminal.screens.primary;
    if (moveCursor(main, state.alternate_saved_x, state.alternate_saved_y)) {
      SavedCursor saved;
      saved.x = main.cursor.x;
      saved.y = main.cursor.y;
      main.saved_cursor = saved;
    }
  } else if (Screen* alternate = terminal.screens.alternate.get()) {
    moveCursor(*alternate, state.alternate_saved_x, state.alternate_saved_y);
  }
  terminal.modes.set(Mode::cursor_visible, state.cursor_flag);
  terminal.modes.set(Mode::cursor_blinking, state.cursor_blinking);
  for (std::size_t i = 0; i < std::size(PaneState::flag_modes); ++i) {
    terminal.modes.set(PaneState::flag_modes[i], state.flags[i]);
  }
  // Only a region the terminal can hold.
  if (state.scroll_region_upper < state.scroll_region_lower && state.scroll_region_lower < terminal.rows) {
    terminal.scrolling_region.top = std::uint16_t(state.scroll_region_upper);
    terminal.scrolling_region.bottom = std::uint16_t(state.scroll_region_lower);
  }
  for (std::uint16_t col = 0; col < terminal.cols; ++col) terminal.tabstops.unset(col);
  std::string_view tabs = state.pane_tabs;
  while (!tabs.empty()) {
    const std::size_t comma = tabs.find(',');
    const Result<std::uint64_t> col = ReplyFields::toNumber(tabs.substr(0, comma));
    if (col && *col < terminal.cols) terminal.tabstops.set(std::uint16_t(*col));
    tabs.remove_prefix(comma == std::string_view::npos ? tabs.size() : comma + 1);
  }
}

}  // namespace

Result<void> Viewer::receivedCommandOutput(std::string_view reply, bool error) noexcept {
  if (session_.queue.empty()) {
    log(Level::info, log_scope, "unexpected block output err={}", error);
    return {};
  }
  const Command command = session_.queue.front();
  session_.queue.pop();
  // An %error reply is read like any other.
  switch (command.tag) {
    case Command::Tag::list_windows:
      return receivedListWindows(reply);
    case Command::Tag::pane_history:
    case Command::Tag::pane_visible:
      return receivedCapture(command, reply);
    case Command::Tag::list_panes:
      return receivedPaneStates(reply);
    case Command::Tag::tmux_version:
      return receivedVersion(reply);
  }
  return {};
}

Result<void> Viewer::receivedVersion(std::string_view reply) noexcept {
  const std::string_view version = trimmed(reply);
  if (version.empty()) return {};
  if (version.find(' ') != std::string_view::npos) {
    log(Level::info, log_scope, "failed to parse tmux version: {}", version);
    return fail(Error::ExtraEntry);
  }
  return session_.tmux_version.set(version);
}

Result<void> Viewer::receivedCapture(const Command& command, std::string_view reply) noexcept {
  const bool history = command.tag == Command::Tag::pane_history;
  Pane* const pane = findPane(command.id);
  if (pane == nullptr) {
    log(Level::info, log_scope, "received pane {} for untracked pane id={}", history ? "history" : "visible",
        command.id);
    return {};
  }
  // The saved screen's content is captured last.
  if (command.tag == Command::Tag::pane_visible && command.alternate) pane->captured = true;
  const std::optional<ScreenKey> target = captureTarget(command, pane->tmux_alternate_on);
  if (!target) return {};
  Terminal& terminal = pane->terminal;
  // A screen not made yet is blank already: tmux's empty answer for a pane
  // that never used its alternate screen leaves it unmade.
  if (reply.empty() && terminal.screens.get(*target) == nullptr) return {};
  TRY(terminal.selectScreen(*target));
  if (!history) {
    terminal.eraseDisplay(EraseDisplay::complete, false);
    terminal.setCursorPos(grid::Row(1), grid::Column(1));
  }
  feedReply(terminal, reply);
  if (history) {
    // Into the scrollback with it.
    terminal.carriageReturn();
    for (std::uint16_t row = 0; row < terminal.rows; ++row) TRY(terminal.index());
    terminal.setCursorPos(grid::Row(1), grid::Column(1));
  }
  return {};
}

Result<void> Viewer::receivedPaneStates(std::string_view reply) noexcept {
  return forEachLine(reply, [&](std::string_view line) -> Result<void> {
    const Result<PaneState> state = PaneState::parse(line);
    if (!state) {
      log(Level::info, log_scope, "failed to parse list-panes line: {}", line);
      return fail(state.error());
    }
    Pane* const pane = findPane(state->pane_id);
    if (pane == nullptr) {
      log(Level::info, log_scope, "received pane state for untracked pane id={}", state->pane_id);
      return {};
    }
    pane->tmux_alternate_on = state->alternate_on;
    if (!pane->captured) return {};
    // The screen the pane shows is the one its output goes to.
    TRY(pane->terminal.selectScreen(state->alternate_on ? ScreenKey::alternate : ScreenKey::primary));
    applyPaneState(pane->terminal, *state);
    return {};
  });
}

}  // namespace nimbrel::terminal::tmux::viewer
