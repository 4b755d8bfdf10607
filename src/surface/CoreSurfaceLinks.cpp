#include <optional>

#include "base/Utf8.h"
#include "surface/CoreSurface.h"

namespace nimbrel::surface {

namespace {

using terminal::Pin;
using terminal::Selection;

// Backtracking steps one search of a link may take: a pattern that would run
// longer fails this link instead of stalling the thread holding the surface.
constexpr std::uint64_t link_search_retry_limit = 100'000;

// Errors that end the search of one link, as no match does.
bool endsThisLink(Error error) noexcept {
  switch (error) {
    case Error::Mismatch:
    case Error::MatchStackLimitOver:
    case Error::RetryLimitInMatchOver:
    case Error::RetryLimitInSearchOver:
    case Error::SubexpCallLimitInSearchOver:
      return true;
    default:
      return false;
  }
}

// Shift, control, alt and super: the lock keys and sides do not count.
constexpr std::uint16_t binding_mods = input::Mods::shift | input::Mods::ctrl | input::Mods::alt | input::Mods::super;

bool sameBindingMods(input::Mods a, input::Mods b) noexcept {
  return (a.bits & binding_mods) == (b.bits & binding_mods);
}

// Where the search goes on after an empty match at `at`: past the character there.
std::size_t pastCharacterAt(std::string_view text, std::size_t at) noexcept {
  std::string_view rest = text.substr(at);
  if (!unicode::takeCodepoint(rest)) return at + 1;
  return text.size() - rest.size();
}

// The match of `link` in the line's text whose cells cover `pin`.
Result<std::optional<Selection>> matchCovering(const Link& link, const terminal::SelectionStringMap& line,
                                               const terminal::Screen& screen, const Pin& pin) noexcept {
  const std::string_view text = line.text();
  for (std::size_t from = 0; from <= text.size();) {
    const Result<oni::Regex::Match> match = link.regex.search(text, from, link_search_retry_limit);
    if (!match) {
      if (endsThisLink(match.error())) return std::nullopt;
      return fail(match.error());
    }
    if (match->start == match->end) {
      from = pastCharacterAt(text, match->start);
      continue;
    }
    const Selection cells = Selection::untracked(line.pins()[match->start], line.pins()[match->end - 1], false);
    if (cells.contains(screen, pin)) return cells;
    from = match->end;
  }
  return std::nullopt;
}

}  // namespace

Result<std::optional<CoreSurface::LinkMatch>> CoreSurface::linkAtPin(const Pin& pin, input::Mods mods,
                                                                     bool respect_mods) noexcept {
  if (config.links.empty()) return std::nullopt;
  const terminal::Screen& screen = terminal.screen();
  const std::optional<Selection> line = screen.selectLine({.pin = pin, .whitespace = std::nullopt, .semantic_prompt_boundary = true});
  if (!line) return std::nullopt;
  std::optional<terminal::SelectionStringMap> map;
  // Only the map's copy of the text is searched.
  TRY(screen.selectionString(allocator, {.selection = *line, .map = &map}));

  for (const Link& link : config.links) {
    if (respect_mods && link.highlight.requires_mods && !sameBindingMods(link.highlight.mods, mods)) continue;
    if (const std::optional<Selection> cells = TRY(matchCovering(link, *map, screen, pin))) {
      return LinkMatch{*cells, link.action};
    }
  }
  return std::nullopt;
}

}  // namespace nimbrel::surface
