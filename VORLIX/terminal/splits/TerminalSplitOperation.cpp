/*
 * Turns a pointer position over a pane into one of four edge zones, a zone into the half to
 * highlight, and a drag event into the pane's next drop state. The functions keep nothing between
 * calls: the caller holds the returned state and passes it back with the next event.
 */
#include "terminal/splits/TerminalSplitOperation.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace vorlix {
namespace {

// Must follow the enumerator order of TerminalSplitDropZone, because both conversions below use
// the index as the enum value.
constexpr std::array<std::string_view, 4> dropZoneWords{"top", "bottom", "left", "right"};

}  // namespace

std::string_view rawValue(TerminalSplitDropZone zone) { return dropZoneWords[static_cast<std::size_t>(zone)]; }

std::optional<TerminalSplitDropZone> dropZoneFromRawValue(std::string_view text) {
  const auto found = std::ranges::find(dropZoneWords, text);
  if (found == dropZoneWords.end()) return std::nullopt;
  return static_cast<TerminalSplitDropZone>(found - dropZoneWords.begin());
}

TerminalSplitDropZone calculateDropZone(Point at, Size size) {
  // Distances are compared as fractions of the pane, not lengths: at (30, 10) in 100 by 50, rx is
  // 0.3 and ry 0.2, so top wins.
  const double rx = at.x / size.width;
  const double ry = at.y / size.height;
  const double nearest = std::min({rx, 1 - rx, ry, 1 - ry});
  if (nearest == rx) return TerminalSplitDropZone::left;
  if (nearest == 1 - rx) return TerminalSplitDropZone::right;
  if (nearest == ry) return TerminalSplitDropZone::top;
  return TerminalSplitDropZone::bottom;
}

SplitRect dropHighlight(TerminalSplitDropZone zone, Size size) {
  const double halfWidth = size.width / 2;
  const double halfHeight = size.height / 2;
  switch (zone) {
    case TerminalSplitDropZone::top:
      return {0, 0, size.width, halfHeight};
    case TerminalSplitDropZone::bottom:
      return {0, halfHeight, size.width, size.height - halfHeight};
    case TerminalSplitDropZone::left:
      return {0, 0, halfWidth, size.height};
    case TerminalSplitDropZone::right:
      return {halfWidth, 0, size.width - halfWidth, size.height};
  }
  return {};
}

TerminalSplitDropStep nextDropState(TerminalSplitLeafDropState from, TerminalSplitDropEvent event) {
  using Kind = TerminalSplitDropEvent::Kind;
  switch (event.kind) {
    case Kind::enter:
      return {{event.zone}, std::nullopt};
    case Kind::move:
      // Once a leave or selfDragStarted has made the pane idle, moves are refused until another
      // enter.
      if (from.isIdle()) return {from, TerminalSplitDropProposal::forbidden};
      return {{event.zone}, TerminalSplitDropProposal::move};
    case Kind::leave:
    case Kind::perform:
    case Kind::selfDragStarted:
      return {TerminalSplitLeafDropState::idle(), std::nullopt};
  }
  return {from, std::nullopt};
}

}  // namespace vorlix
