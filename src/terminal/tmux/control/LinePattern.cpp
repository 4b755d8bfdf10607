/*
 * Matches a whole line against a sequence of pieces, backtracking where a group could end in
 * several places. `matchFrom` handles the first piece and recurses on the rest; for a group it
 * goes through `matchGroup`, which tries the ends. Groups are views into the line, and `groups`
 * needs a slot for each piece that isn't text.
 */
#include "terminal/tmux/control/LinePattern.h"

namespace nimbrel::terminal::tmux::control {

namespace {

using Kind = PatternPiece::Kind;

bool matchFrom(std::span<const PatternPiece> pieces, std::string_view line, std::size_t at,
               std::span<std::string_view> groups) noexcept;

// The group that starts at `begin` ends at `longest` at most and at `shortest`
// at least; the longest end with which the rest matches wins.
bool matchGroup(std::span<const PatternPiece> rest, std::string_view line, std::size_t begin, std::size_t shortest,
                std::size_t longest, std::span<std::string_view> groups) noexcept {
  // Without a digit or byte to take, `longest` is below `shortest` and the loop never runs.
  for (std::size_t end = longest + 1; end-- > shortest;) {
    groups.front() = line.substr(begin, end - begin);
    if (matchFrom(rest, line, end, groups.subspan(1))) return true;
  }
  return false;
}

bool matchFrom(std::span<const PatternPiece> pieces, std::string_view line, std::size_t at,
               std::span<std::string_view> groups) noexcept {
  if (pieces.empty()) return at == line.size();
  const PatternPiece& piece = pieces.front();
  const std::span<const PatternPiece> rest = pieces.subspan(1);
  switch (piece.kind) {
    case Kind::text:
      return line.substr(at).starts_with(piece.text) && matchFrom(rest, line, at + piece.text.size(), groups);
    case Kind::digits: {
      std::size_t end = at;
      while (end < line.size() && line[end] >= '0' && line[end] <= '9') ++end;
      // Digits can be given back: digits then the text "5" match "125" with the group "12".
      return matchGroup(rest, line, at, at + 1, end, groups);
    }
    case Kind::any:
      return matchGroup(rest, line, at, at + 1, line.size(), groups);
    case Kind::any_or_none:
      return matchGroup(rest, line, at, at, line.size(), groups);
  }
  return false;
}

}  // namespace

bool matchLine(std::span<const PatternPiece> pattern, std::string_view line, PatternGroups& groups) noexcept {
  // Failed attempts also write to `groups`, so read them only after true.
  return matchFrom(pattern, line, 0, groups);
}

}  // namespace nimbrel::terminal::tmux::control
