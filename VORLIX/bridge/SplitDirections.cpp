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

}  // namespace vorlix
