/*
 * Searches a screen with two sliding windows: one runs forward over the active area and is
 * refilled on every reload, the other runs backward through the scrollback and is fed page by
 * page. Each step leaves in state_ the step due next, so scrollback and scrollback_feed alternate
 * until no page is left and the state is complete. Tracked pins hold the place in the scrollback
 * and the selected match while the screen changes, and the selection's index is worked out again
 * from its pins after each reload.
 */
#include "surface/search/ScreenSearch.h"

#include <utility>

#include "terminal/Point.h"

namespace nimbrel::surface::search {

using terminal::Pin;
using terminal::PageListNode;

ScreenSearch::ScreenSearch(Allocator& allocator, terminal::Screen& screen, SlidingWindow active,
                           SlidingWindow history) noexcept
    : allocator_(allocator),
      screen_(&screen),
      screen_serial_(screen.serial),
      active_window_(std::move(active)),
      history_window_(std::move(history)),
      history_results_(allocator),
      active_results_(allocator),
      cols_(screen.pages.cols),
      rows_(screen.pages.rows) {}

Result<ScreenSearch*> ScreenSearch::init(Allocator& allocator, terminal::Screen& screen,
                                         std::string_view needle) noexcept {
  SlidingWindow active = TRY(SlidingWindow::init(allocator, needle, SlidingWindow::Direction::forward));
  SlidingWindow history = TRY(SlidingWindow::init(allocator, needle, SlidingWindow::Direction::reverse));
  ScreenSearch* const search =
      TRY(allocator.create<ScreenSearch>(allocator, screen, std::move(active), std::move(history)));
  if (const auto reloaded = search->reloadActive(); !reloaded) {
    destroy(search, false);
    return fail(reloaded.error());
  }
  return search;
}

void ScreenSearch::destroy(ScreenSearch* search, bool screen_gone) noexcept {
  if (search == nullptr) return;
  // The page list that tracked these pins no longer exists, so they are given up before the
  // destructor can reach for it.
  if (screen_gone) {
    (void)search->history_start_.release();
    (void)search->history_next_.release();
    if (search->selected_) {
      (void)search->selected_->start.release();
      (void)search->selected_->end.release();
    }
  }
  search->allocator_.destroy(search);
}

bool ScreenSearch::sameSize() const noexcept { return screen_->pages.cols == cols_ && screen_->pages.rows == rows_; }

FlattenedHighlight ScreenSearch::match(std::uint64_t index) const noexcept {
  const std::uint64_t active = active_results_.size();
  // Index 0 is the newest match. Active results are stored top to bottom and so read backward,
  // while history results are already newest first: with 3 active matches, index 0 is active 2,
  // index 2 is active 0 and index 3 is history 0.
  return index < active ? active_results_[active - 1 - index] : history_results_[index - active];
}

std::optional<std::uint64_t> ScreenSearch::selectedIndex() const noexcept {
  if (!selected_) return std::nullopt;
  return selected_->index;
}

std::optional<std::pair<Pin, Pin>> ScreenSearch::selectedPins() const noexcept {
  if (!selected_) return std::nullopt;
  return std::pair{*selected_->start, *selected_->end};
}

Result<void> ScreenSearch::fillActiveWindow() noexcept {
  terminal::PageList& pages = screen_->pages;
  PageListNode* const first_active = pages.topLeftPin(terminal::point::Tag::active).node;
  const std::size_t context = active_window_.needleLength() - 1;
  // Pages above give the text that a match crossing into the active area
  // starts in; matches wholly inside them are the scrollback's.
  PageListNode* top = first_active;
  std::size_t above = 0;
  while (above < context && top->prev != nullptr) {
    top = top->prev;
    above += TRY(SlidingWindow::textLength(*top));
  }
  active_window_.clear();
  // For a needle of 5 the context is 4. With 100 above, starts 0 to 95 are skipped, since a match
  // from 95 ends at 99, still above the active area; one from 96 reaches into it.
  if (above > context) active_window_.skipMatchesStartingIn(above - context);
  for (PageListNode* node = top; node != nullptr; node = node->next) TRY(active_window_.append(*node));
  return {};
}

Result<void> ScreenSearch::reloadActive() noexcept {
  if (selected_ && (selected_->start->garbage || selected_->end->garbage)) selected_.reset();
  TRY(fillActiveWindow());
  active_results_.clear();
  const State before = state_;
  TRY(tickActive());
  // tickActive moves on to scrollback, which is right only for the first load. Later reloads put
  // the old state back, so that the history search continues where it was.
  if (before != State::active_area) state_ = before;

  if (history_start_ && history_start_->garbage) {
    discardHistory();
    // The history was dropped with its starting page, so a finished search has to feed again.
    if (state_ == State::complete) state_ = State::scrollback_feed;
  }
  PageListNode* const above_active = screen_->pages.topLeftPin(terminal::point::Tag::active).node->prev;
  if (!history_start_ && above_active != nullptr) {
    const Pin at{above_active, 0, 0};
    // Held in a local until the second pin is tracked too: if that fails, history_start_ stays
    // empty and the next reload tries again.
    terminal::TrackedPin start = TRY(screen_->pages.trackPin(at));
    history_next_ = TRY(screen_->pages.trackPin(at));
    history_start_ = std::move(start);
  }
  if (selected_) {
    // New active matches shift the older ones: with 3 active matches grown to 5, a selection at
    // index 3 is now found at 5.
    const std::optional<std::uint64_t> index = indexOf(*selected_->start, *selected_->end);
    if (index) {
      selected_->index = *index;
    } else {
      selected_.reset();
    }
  }
  return {};
}

void ScreenSearch::discardHistory() noexcept {
  history_window_.clear();
  history_start_.reset();
  history_next_.reset();
  history_results_.clear();
}

Result<void> ScreenSearch::tickActive() noexcept {
  while (const std::optional<FlattenedHighlight> match = TRY(active_window_.next())) {
    TRY(active_results_.append(*match));
  }
  state_ = State::scrollback;
  return {};
}

Result<void> ScreenSearch::tickHistory() noexcept {
  if (!history_start_) {
    state_ = State::complete;
    return {};
  }
  while (const std::optional<FlattenedHighlight> match = TRY(history_window_.next())) {
    TRY(history_results_.append(*match));
  }
  state_ = State::scrollback_feed;
  return {};
}

Result<void> ScreenSearch::feedHistory() noexcept {
  if (!history_start_) {
    state_ = State::complete;
    return {};
  }
  PageListNode* node = history_next_ && !history_next_->garbage ? history_next_->node : nullptr;
  if (node == nullptr) {
    state_ = State::complete;
    pruneHistory();
    return {};
  }
  std::size_t added = 0;
  // Whole pages are added until they bring at least a needle's length: for a needle of 5, pages of
  // 2, 2 and 80 are all taken. The pin moves on after each page, so a later failure does not add
  // that page twice.
  while (node != nullptr && added < history_window_.needleLength()) {
    added += TRY(history_window_.append(*node));
    node = node->prev;
    if (node != nullptr) {
      history_next_.set(Pin{node, 0, 0});
    } else {
      history_next_.reset();
    }
  }
  state_ = State::scrollback;
  return {};
}

void ScreenSearch::pruneHistory() noexcept {
  const std::uint64_t oldest = screen_->pages.page_serial_min;
  for (std::size_t i = 0; i < history_results_.size(); ++i) {
    // Results run from newest to oldest, so once one starts in a page below the oldest serial, it
    // and all after it go.
    if (history_results_[i].chunks.front().serial < oldest) {
      history_results_.truncate(i);
      break;
    }
  }
}

Result<void> ScreenSearch::select(SelectDirection direction) noexcept {
  TRY(reloadActive());
  pruneHistory();
  const std::uint64_t count = total();
  if (count == 0) return {};
  std::uint64_t index = 0;
  switch (direction) {
    case SelectDirection::next:
      // Next moves toward older matches and wraps: of 7 matches, 6 is followed by 0, and previous
      // from 0 gives 6.
      index = selected_ ? (selected_->index + 1 == count ? 0 : selected_->index + 1) : 0;
      break;
    case SelectDirection::previous:
      index = selected_ ? (selected_->index == 0 ? count - 1 : selected_->index - 1) : count - 1;
      break;
  }
  return selectIndex(index);
}

bool ScreenSearch::live(const FlattenedHighlight& match) const noexcept {
  for (const HighlightChunk* chunk : {&match.chunks.front(), &match.chunks.back()}) {
    bool found = false;
    for (const PageListNode* node = screen_->pages.first; node != nullptr && !found; node = node->next) {
      // The chunk's node may be freed, so its address is only compared, never followed; the serial
      // tells a reused address apart.
      found = node == chunk->node && node->serial == chunk->serial;
    }
    if (!found) return false;
  }
  return true;
}

Result<void> ScreenSearch::selectIndex(std::uint64_t index) noexcept {
  const FlattenedHighlight chosen = match(index);
  // A match whose pages are gone leaves the selection as it was, without an error.
  if (!live(chosen)) return {};
  const HighlightChunk& first = chosen.chunks.front();
  const HighlightChunk& last = chosen.chunks.back();
  terminal::PageList& pages = screen_->pages;
  terminal::TrackedPin start =
      TRY(pages.trackPin(Pin{const_cast<PageListNode*>(first.node), first.start, chosen.top_x}));
  // A chunk's end is the row after its last, so an end of 5 pins row 4. Both pins are tracked
  // before selected_ is replaced, so a failure keeps the old selection.
  terminal::TrackedPin end =
      TRY(pages.trackPin(Pin{const_cast<PageListNode*>(last.node), std::uint16_t(last.end - 1), chosen.bot_x}));
  selected_ = Selected{index, std::move(start), std::move(end)};
  return {};
}

std::optional<std::uint64_t> ScreenSearch::indexOf(const Pin& start, const Pin& end) const noexcept {
  for (std::uint64_t i = 0; i < total(); ++i) {
    const FlattenedHighlight candidate = match(i);
    const HighlightChunk& first = candidate.chunks.front();
    const HighlightChunk& last = candidate.chunks.back();
    if (first.node == start.node && first.start == start.y && candidate.top_x == start.x && last.node == end.node &&
        last.end - 1 == end.y && candidate.bot_x == end.x) {
      return i;
    }
  }
  return std::nullopt;
}

}  // namespace nimbrel::surface::search
