#include "terminal/Screen.h"

namespace nimbrel::terminal {

Result<void> Screen::select(const std::optional<Selection>& selection) noexcept {
  if (!selection) {
    // Nothing selected stays so without a redraw: typing clears the
    // selection at every key.
    if (!selection_) return {};
    selection_.reset();
    selection_start_.reset();
    selection_end_.reset();
    selection_dirty = true;
    return {};
  }
  const bool rectangle = selection->rectangle;
  const bool own_ends = &selection->start() == selection_start_.get() && &selection->end() == selection_end_.get();
  // Ends tracked by anyone else are copied as well: their owner may let go of
  // them while the screen still selects.
  if (!own_ends) {
    TrackedPin start = TRY(pages.trackPin(selection->start()));
    TrackedPin end = TRY(pages.trackPin(selection->end()));
    selection_start_ = std::move(start);
    selection_end_ = std::move(end);
  }
  selection_ = Selection::tracked(selection_start_.get(), selection_end_.get(), rectangle);
  selection_dirty = true;
  return {};
}

}  // namespace nimbrel::terminal
