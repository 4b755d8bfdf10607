/*
 * Turns one line of the control stream into a notification. The line's first word selects an entry
 * of a table, the entry's pattern cuts the line into groups, and its `build` function makes the
 * notification from them, parsing the ids. A line that fails at one of these steps is logged as a
 * warning and gives nothing, so the caller can go on with the next line.
 */
#include "terminal/tmux/control/NotificationLine.h"

#include <algorithm>
#include <span>

#include "base/NumberText.h"
#include "platform/log/Log.h"
#include "terminal/tmux/control/LinePattern.h"

namespace nimbrel::terminal::tmux::control {

namespace {

using enum PatternPiece::Kind;

// The patterns of the notification lines, as regular expressions:
//   ^%output %([0-9]+) (.+)$
//   ^%session-changed \$([0-9]+) (.+)$
//   ^%layout-change @([0-9]+) (.+) (.+) (.*)$
//   ^%window-add @([0-9]+)$
//   ^%window-renamed @([0-9]+) (.+)$
//   ^%window-pane-changed @([0-9]+) %([0-9]+)$
//   ^%client-detached (.+)$
//   ^%client-session-changed (.+) \$([0-9]+) (.+)$
constexpr PatternPiece output_pattern[] = {{text, "%output %"}, {digits}, {text, " "}, {any}};
constexpr PatternPiece session_changed_pattern[] = {{text, "%session-changed $"}, {digits}, {text, " "}, {any}};
// Greedy groups give the layout whatever the later groups can spare: "%layout-change @1 a b c d"
// gives "a b", "c" and "d". The space before the flags is required even when the flags are empty.
constexpr PatternPiece layout_change_pattern[] = {
    {text, "%layout-change @"}, {digits}, {text, " "}, {any}, {text, " "}, {any}, {text, " "}, {any_or_none}};
constexpr PatternPiece window_add_pattern[] = {{text, "%window-add @"}, {digits}};
constexpr PatternPiece window_renamed_pattern[] = {{text, "%window-renamed @"}, {digits}, {text, " "}, {any}};
constexpr PatternPiece window_pane_changed_pattern[] = {
    {text, "%window-pane-changed @"}, {digits}, {text, " %"}, {digits}};
constexpr PatternPiece client_detached_pattern[] = {{text, "%client-detached "}, {any}};
// The client's name may itself hold " $" and digits, as the first group runs to the last place
// where the rest still matches: "a $1 b $2 c" gives "a $1 b", 2 and "c".
constexpr PatternPiece client_session_changed_pattern[] = {
    {text, "%client-session-changed "}, {any}, {text, " $"}, {digits}, {text, " "}, {any}};

// An id of the line: its pattern leaves only digits, which may still exceed
// 64 bits (Overflow).
Result<std::uint64_t> lineId(std::string_view digits) noexcept { return input::parseInteger<std::uint64_t>(digits); }

// One row of the table. `build` reads the groups by position, so a change to the order of groups
// in `pattern` must be made in `build` too.
struct LineKind {
  std::string_view word;
  std::span<const PatternPiece> pattern;
  // The notification of the pattern's groups, or the error of an id.
  Result<Notification> (*build)(const PatternGroups& groups) noexcept;
};

// Text pieces fill no group, so `g[0]` is the first piece of another kind: the id in most rows,
// but the client in the last two.
constexpr LineKind line_kinds[] = {
    {"%output", output_pattern,
     [](const PatternGroups& g) noexcept -> Result<Notification> {
       return Notification{Output{TRY(lineId(g[0])), g[1]}};
     }},
    {"%session-changed", session_changed_pattern,
     [](const PatternGroups& g) noexcept -> Result<Notification> {
       return Notification{SessionChanged{TRY(lineId(g[0])), g[1]}};
     }},
    {"%layout-change", layout_change_pattern,
     [](const PatternGroups& g) noexcept -> Result<Notification> {
       return Notification{LayoutChange{TRY(lineId(g[0])), g[1], g[2], g[3]}};
     }},
    {"%window-add", window_add_pattern,
     [](const PatternGroups& g) noexcept -> Result<Notification> {
       return Notification{WindowAdd{TRY(lineId(g[0]))}};
     }},
    {"%window-renamed", window_renamed_pattern,
     [](const PatternGroups& g) noexcept -> Result<Notification> {
       return Notification{WindowRenamed{TRY(lineId(g[0])), g[1]}};
     }},
    {"%window-pane-changed", window_pane_changed_pattern,
     [](const PatternGroups& g) noexcept -> Result<Notification> {
       // The ids are parsed in the order of the line, and the first one over 64 bits ends the
       // build with its error.
       const std::uint64_t window_id = TRY(lineId(g[0]));
       return Notification{WindowPaneChanged{window_id, TRY(lineId(g[1]))}};
     }},
    {"%client-detached", client_detached_pattern,
     [](const PatternGroups& g) noexcept -> Result<Notification> { return Notification{ClientDetached{g[0]}}; }},
    {"%client-session-changed", client_session_changed_pattern,
     [](const PatternGroups& g) noexcept -> Result<Notification> {
       return Notification{ClientSessionChanged{g[0], TRY(lineId(g[1])), g[2]}};
     }},
};

// `PatternGroups` has room for four groups, and the layout pattern uses them all. A pattern with a
// fifth would have no place to put it, so it is refused at compile time.
static_assert(std::ranges::all_of(line_kinds, [](const LineKind& kind) {
  return std::ranges::count_if(kind.pattern, [](const PatternPiece& piece) { return piece.kind != text; }) <=
         std::ptrdiff_t(max_pattern_groups);
}));

}  // namespace

std::optional<Notification> notificationFromLine(std::string_view word, std::string_view line) noexcept {
  // This word has neither groups nor an id, so it needs no pattern: the line must be the word and
  // nothing more. "%sessions-changed x" is logged without an error name.
  if (word == "%sessions-changed") {
    if (line == word) return Notification{SessionsChanged{}};
    log(Level::warning, log_scope, "failed to match notification cmd={} line=\"{}\"", word, line);
    return std::nullopt;
  }
  // The whole word is compared, case included, so "%Window-add" is unknown.
  const auto* kind = std::ranges::find(line_kinds, word, &LineKind::word);
  if (kind == std::ranges::end(line_kinds)) {
    log(Level::warning, log_scope, "unknown tmux control mode notification={}", word);
    return std::nullopt;
  }
  PatternGroups groups;
  const Result<Notification> notification =
      matchLine(kind->pattern, line, groups) ? kind->build(groups) : fail(Error::Mismatch);
  if (!notification) {
    log(Level::warning, log_scope, "failed to match notification cmd={} line=\"{}\" err={}", word, line,
        notification.error());
    return std::nullopt;
  }
  return *notification;
}

}  // namespace nimbrel::terminal::tmux::control
