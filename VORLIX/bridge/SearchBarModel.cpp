/*
 * Turns the find bar's input into calls on its pane, the shared search state and the installed
 * history. Return and the buttons navigate through the pane, a picked text only replaces the
 * needle, and closing is left to the callback. A focus notice passes through the main queue before
 * it becomes a signal.
 */
#include "bridge/SearchBarModel.h"

#include <utility>

#include "base/MainQueue.h"
#include "bridge/ActionNames.h"
#include "bridge/FocusHandOver.h"
#include "bridge/SearchHistory.h"
#include "bridge/SurfaceViewModel.h"

namespace vorlix {

const char* searchCornerName(SearchCorner corner) {
  // In the order of SearchCorner, whose value is the index.
  static constexpr const char* names[] = {"topLeft", "topRight", "bottomLeft", "bottomRight"};
  return names[std::size_t(corner)];
}

std::optional<std::string> searchCounterText(std::optional<std::uint64_t> selected,
                                             std::optional<std::uint64_t> total) {
  const std::string of = total ? std::to_string(*total) : "?";
  // `selected` counts from 0, so 2 with a total of 12 reads "3/12".
  if (selected) return std::to_string(*selected + 1) + "/" + of;
  if (total) return "-/" + of;
  return std::nullopt;
}

SearchCorner snappedCorner(SearchCorner corner, Size barSize, Size paneSize, Point translation, double padding) {
  // The centre's distance from the nearest edges: a bar of 300 by 40 with padding 8 gives 158 and
  // 28.
  const double w = barSize.width / 2 + padding;
  const double h = barSize.height / 2 + padding;
  const double x = (isRight(corner) ? paneSize.width - w : w) + translation.x;
  const double y = (isBottom(corner) ? paneSize.height - h : h) + translation.y;
  const bool right = x >= paneSize.width / 2;
  const bool bottom = y >= paneSize.height / 2;
  // Bit 1 means bottom and bit 0 right, as isBottom and isRight read them: bottom and left make 2,
  // bottomLeft.
  return SearchCorner((bottom ? 2 : 0) | (right ? 1 : 0));
}

SearchBarModel::SearchBarModel(std::shared_ptr<SurfaceViewModel> pane, std::shared_ptr<SearchState> search,
                               std::function<void()> onClose)
    : pane_(std::move(pane)), search_(std::move(search)), on_close_(std::move(onClose)) {
  // The sender filter leaves out other panes' searches and senderless posts.
  notices_.observe(Notifications::searchFocus, pane_.get(), [alive = std::weak_ptr(self_)](const Notification&) {
    // The weak pointer is locked when the queued task runs, since the bar may be destroyed after
    // the notice.
    MainQueue::shared().post([alive] {
      if (const std::shared_ptr<SearchBarModel*> bar = alive.lock()) (*bar)->focusRequested.emit();
    });
  });
}

SearchBarModel::~SearchBarModel() = default;

std::optional<std::string> SearchBarModel::counter() const {
  return searchCounterText(search_->selected.get(), search_->total.get());
}

void SearchBarModel::escape() {
  if (search_->needle.get().empty()) return close();
  focusSurfaceView(pane_);
}

void SearchBarModel::submit(bool shift) {
  if (shift) {
    pane_->navigateSearchPrevious();
  } else {
    pane_->navigateSearchNext();
  }
  if (SearchHistory* const history = SearchHistory::shared()) history->record(search_->needle.get());
}

void SearchBarModel::next() { pane_->navigateSearchNext(); }

// Straight to the core, unlogged, unlike Shift+Return.
void SearchBarModel::previous() { pane_->performBindingAction("navigate_search:previous"); }

void SearchBarModel::close() {
  if (on_close_) on_close_();
}

void SearchBarModel::pick(const std::string& needle) { search_->needle.set(needle); }

void SearchBarModel::dragEnded(Point translation, Size paneSize) {
  // The translation counts from the corner held before the drag, so the old corner goes in as the
  // start.
  corner_ = snappedCorner(corner_, bar_size_, paneSize, translation, padding);
  drag_offset_ = {};
}

}  // namespace vorlix
