/*
 * Translates the core's split numbers into the app's own enums by name rather than by cast, so the
 * two may be ordered differently.
 */
#include "bridge/SplitDirections.h"

#include <nimbrel/nimbrel.h>

namespace vorlix {

std::optional<SplitFocusDirection> splitFocusDirectionFromCore(std::int32_t value) {
  switch (value) {
    case NIMBREL_GOTO_SPLIT_PREVIOUS:
      return SplitFocusDirection::previous;
    case NIMBREL_GOTO_SPLIT_NEXT:
      return SplitFocusDirection::next;
    case NIMBREL_GOTO_SPLIT_UP:
      return SplitFocusDirection::up;
    // The core's left is 3, but 3 in SplitFocusDirection is down: a cast would swap the two.
    case NIMBREL_GOTO_SPLIT_LEFT:
      return SplitFocusDirection::left;
    case NIMBREL_GOTO_SPLIT_DOWN:
      return SplitFocusDirection::down;
    case NIMBREL_GOTO_SPLIT_RIGHT:
      return SplitFocusDirection::right;
    default:
      return std::nullopt;
  }
}

std::optional<SplitResizeDirection> splitResizeDirectionFromCore(std::int32_t value) {
  switch (value) {
    case NIMBREL_RESIZE_SPLIT_UP:
      return SplitResizeDirection::up;
    case NIMBREL_RESIZE_SPLIT_DOWN:
      return SplitResizeDirection::down;
    case NIMBREL_RESIZE_SPLIT_LEFT:
      return SplitResizeDirection::left;
    case NIMBREL_RESIZE_SPLIT_RIGHT:
      return SplitResizeDirection::right;
    // A number without a case gives none instead of an enum value that has no name.
    default:
      return std::nullopt;
  }
}

}  // namespace vorlix
