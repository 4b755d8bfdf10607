#pragma once

// The patterns of tmux's notification lines, matched by hand. Each is a
// regular expression of one small kind, anchored at both ends of the line:
//
//   ^%layout-change @([0-9]+) (.+) (.+) (.*)$
//     text "%layout-change @", digits, text " ", any, text " ", any, text " ", any_or_none
//
// and matches as a backtracking engine would: every group takes as much as it
// can while the rest of the pattern still matches. The line is taken byte by
// byte, so a byte that is not valid UTF-8 (tmux cuts a pane's output anywhere,
// characters too) is a character of its own. For these patterns the search
// is linear in the line's length.

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace nimbrel::terminal::tmux::control {

struct PatternPiece {
  enum class Kind : std::uint8_t {
    text,         // these bytes exactly
    digits,       // ([0-9]+)
    any,          // (.+)
    any_or_none,  // (.*)
  };

  Kind kind;
  std::string_view text = {};
};

inline constexpr std::size_t max_pattern_groups = 4;

using PatternGroups = std::array<std::string_view, max_pattern_groups>;

// True when `pattern` matches the whole line; `groups` then holds the groups
// in order (views into `line`).
[[nodiscard]] bool matchLine(std::span<const PatternPiece> pattern, std::string_view line,
                             PatternGroups& groups) noexcept;

}  // namespace nimbrel::terminal::tmux::control
