#pragma once

// What the split views of a window send its owner, and the drop rules of
// one pane: the zone of the pane a dragged pane would land in, and the
// pane's drop state as drags come and go. The views never change a tree;
// the owner applies the operation and hands them the new tree.

#include <memory>
#include <optional>
#include <string_view>
#include <variant>

#include "base/Geometry.h"
#include "terminal/splits/SplitTypes.h"
#include "terminal/windows/TerminalViewModel.h"

namespace vorlix {

class SurfaceViewModel;

enum class TerminalSplitDropZone : std::uint8_t { top, bottom, left, right };

std::string_view rawValue(TerminalSplitDropZone zone);
// None for any other word.
std::optional<TerminalSplitDropZone> dropZoneFromRawValue(std::string_view text);

// The zone nearest `at` in a pane of `size` (origin top left, y down); ties
// go to left, then right, then top, then bottom.
TerminalSplitDropZone calculateDropZone(Point at, Size size);

// The half of a pane of `size` the highlight of `zone` covers.
SplitRect dropHighlight(TerminalSplitDropZone zone, Size size);

struct TerminalSplitOperation {
  // The split whose divider moved, exactly as the tree holds it (its ratio
  // the old one), and the ratio it moves to.
  struct Resize {
    SurfaceTree::NodePtr node;
    double ratio = 0.5;
  };
  struct Drop {
    std::shared_ptr<SurfaceViewModel> payload;
    std::shared_ptr<SurfaceViewModel> destination;
    TerminalSplitDropZone zone = TerminalSplitDropZone::left;
  };

  std::variant<Resize, Drop> value;
};

// A pane's state while panes are dragged over it: idle, or dropping into a
// zone.
struct TerminalSplitLeafDropState {
  std::optional<TerminalSplitDropZone> dropping;

  static TerminalSplitLeafDropState idle() { return {}; }
  bool isIdle() const { return !dropping.has_value(); }

  friend bool operator==(const TerminalSplitLeafDropState&, const TerminalSplitLeafDropState&) = default;
};

struct TerminalSplitDropEvent {
  enum class Kind : std::uint8_t { enter, move, leave, perform, selfDragStarted };

  Kind kind = Kind::enter;
  // Of the pointer, for enter and move.
  TerminalSplitDropZone zone = TerminalSplitDropZone::left;
};

// What a move over the pane offers the drag.
enum class TerminalSplitDropProposal : std::uint8_t { move, forbidden };

struct TerminalSplitDropStep {
  TerminalSplitLeafDropState state;
  // Only a move proposes.
  std::optional<TerminalSplitDropProposal> proposal;
};

TerminalSplitDropStep nextDropState(TerminalSplitLeafDropState from, TerminalSplitDropEvent event);

}  // namespace vorlix
