/*
 * Finds the link under a cell, either a hyperlink stored with the cell or text matching a
 * configured pattern. A point in pixels becomes a cell, whose hyperlink is tried first; failing
 * that, the whole line around it is turned into text and searched pattern by pattern. The text
 * comes with a map from its bytes back to cells, which turns a match into a selection. The lookups
 * read the terminal without locking, so that is left to the caller.
 */
#include <optional>

#include "base/Utf8.h"
#include "platform/log/Log.h"
#include "surface/CoreSurface.h"
#include "surface/ShiftCapture.h"

namespace nimbrel::surface {

namespace {

using terminal::Pin;
using terminal::Selection;

// Backtracking steps one search of a link may take: a pattern that would run
// longer fails this link instead of stalling the thread holding the surface.
constexpr std::uint64_t link_search_retry_limit = 100'000;

// Errors that end the search of one link, as no match does.
bool endsThisLink(Error error) noexcept {
  // These become an empty result in matchCovering, so linkAtPin goes on to the next pattern;
  // another error ends the whole lookup.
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
  // In "a é bbb" an empty match at byte 2 moves on to byte 4, past both bytes of the é. At the end
  // of the text the result is one past its size, which ends the loop in matchCovering.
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
    // A double click passes respect_mods as false and so finds links without their modifiers held.
    // The first configured link covering the pin wins.
    if (respect_mods && link.highlight.requires_mods && !sameBindingMods(link.highlight.mods, mods)) continue;
    if (const std::optional<Selection> cells = TRY(matchCovering(link, *map, screen, pin))) {
      return LinkMatch{*cells, link.action};
    }
  }
  return std::nullopt;
}

Result<std::optional<CoreSurface::PointLink>> CoreSurface::linkAtPoint(float x, float y) noexcept {
  const auto cell = std::get<terminal::Coordinate::Grid>(
      terminal::Coordinate{terminal::Coordinate::Surface{x, y}}.convert(terminal::Coordinate::Tag::grid, size).value);
  const std::optional<Pin> pin = terminal.screen().pages.pin({terminal::point::Tag::viewport, cell.x, cell.y});
  if (!pin) {
    log(Level::warning, "surface", "failed to get pin for clicked point");
    return std::nullopt;
  }

  input::Mods mods = mouse.mods;
  if (terminal.flags.mouse_event != terminal::MouseEvents::none &&
      !childCapturesShift(config.mouse_shift_capture, terminal.flags.mouse_shift_capture)) {
    mods.bits &= std::uint16_t(~input::Mods::shift);
  }
  // The modifiers must be super exactly: with control added, the cell's hyperlink is passed over.
  if (sameBindingMods(mods, input::Mods{input::Mods::super})) {
    const terminal::Page& page = pin->node->page;
    if (page.getCells(page.getRow(pin->y))[pin->x].hyperlink()) {
      // Only the cell asked about is selected, which is enough for mouseRefreshLinks to read the
      // address from its start.
      return PointLink{PointLink::Kind::hyperlink, Selection::untracked(*pin, *pin, false)};
    }
  }
  const std::optional<LinkMatch> match = TRY(linkAtPin(*pin, mods, true));
  if (!match) return std::nullopt;
  return PointLink{PointLink::Kind::pattern, match->selection};
}

std::optional<std::string_view> CoreSurface::hyperlinkUri(const terminal::Page& page,
                                                          const terminal::Cell& cell) noexcept {
  const std::optional<terminal::HyperlinkSet::Id> id = page.lookupHyperlink(cell);
  if (!id) return std::nullopt;
  // The set is addressed relative to the page's memory, and the returned view points into it. It
  // must be used or copied before the page changes.
  const std::byte* base = page.memory.data();
  const std::span<const std::uint8_t> uri = page.hyperlink_set.get(base, *id).uri.bytesIn(base);
  return std::string_view(reinterpret_cast<const char*>(uri.data()), uri.size());
}

}  // namespace nimbrel::surface
