#pragma once

// The search of one screen: its active area, read again whenever asked, and
// its scrollback, read page by page from the bottom up and kept. Results are
// addressed by a combined index from the bottom of the screen upward: the
// active area's matches from its last, then the scrollback's from the newest.
// A selected match is followed through the page list's edits by two tracked
// pins. Everything that reads the screen runs under the renderer-state mutex;
// the ticks read only the windows and run without it.

#include <cstdint>
#include <optional>
#include <string_view>

#include "base/Allocator.h"
#include "base/Error.h"
#include "surface/search/FlattenedHighlight.h"
#include "surface/search/SlidingWindow.h"
#include "terminal/Screen.h"
#include "terminal/TrackedPin.h"

namespace nimbrel::surface::search {

enum class SelectDirection : std::uint8_t { next = 0, previous = 1 };

class ScreenSearch {
 public:
  enum class State : std::uint8_t { active_area = 0, scrollback = 1, scrollback_feed = 2, complete = 3 };

  // Sets the windows up and reads the active area. OutOfMemory. Free with
  // destroy.
  [[nodiscard]] static Result<ScreenSearch*> init(Allocator& allocator, terminal::Screen& screen,
                                                  std::string_view needle) noexcept;
  // Frees the search. With `screen_gone` its pins are let go of without
  // untracking: their page list went with its screen.
  static void destroy(ScreenSearch* search, bool screen_gone) noexcept;

  // Through init only.
  ScreenSearch(Allocator& allocator, terminal::Screen& screen, SlidingWindow active, SlidingWindow history) noexcept;
  ScreenSearch(const ScreenSearch&) = delete;
  ScreenSearch& operator=(const ScreenSearch&) = delete;

  // Reads the active area again: its matches replace the previous ones, a
  // scrollback window starts when there is none, history is dropped when the
  // page it started on is gone, and the selection is found again.
  [[nodiscard]] Result<void> reloadActive() noexcept;
  // Takes the active window's matches; then the scrollback's turn.
  [[nodiscard]] Result<void> tickActive() noexcept;
  // Takes the scrollback window's matches; then it needs a feed.
  [[nodiscard]] Result<void> tickHistory() noexcept;
  // Appends older pages to the scrollback window until they add at least a
  // needle's length of text; complete when none is left.
  [[nodiscard]] Result<void> feedHistory() noexcept;
  // Drops the scrollback matches on pages the list no longer holds.
  void pruneHistory() noexcept;
  // Reloads, prunes and moves the selection.
  [[nodiscard]] Result<void> select(SelectDirection direction) noexcept;

  std::uint64_t total() const noexcept { return active_results_.size() + history_results_.size(); }
  FlattenedHighlight match(std::uint64_t index) const noexcept;
  // The selected match's index, when one is selected.
  std::optional<std::uint64_t> selectedIndex() const noexcept;
  // The selected match's ends, as their pins stand now; read under the lock.
  std::optional<std::pair<terminal::Pin, terminal::Pin>> selectedPins() const noexcept;

  State state() const noexcept { return state_; }
  void setState(State state) noexcept { state_ = state; }
  terminal::Screen& screen() const noexcept { return *screen_; }
  std::uint64_t screenSerial() const noexcept { return screen_serial_; }
  // Whether the screen's grid is still the size the search was made for.
  bool sameSize() const noexcept;

 private:
  struct Selected {
    std::uint64_t index;
    terminal::TrackedPin start;
    terminal::TrackedPin end;
  };


  [[nodiscard]] Result<void> fillActiveWindow() noexcept;
  void discardHistory() noexcept;
  [[nodiscard]] Result<void> selectIndex(std::uint64_t index) noexcept;
  // The index of the match from `start` to `end`; none when no match has those cells.
  std::optional<std::uint64_t> indexOf(const terminal::Pin& start, const terminal::Pin& end) const noexcept;
  // Whether the match's pages are still in the screen's list.
  bool live(const FlattenedHighlight& match) const noexcept;

  Allocator& allocator_;
  terminal::Screen* screen_;
  std::uint64_t screen_serial_;
  SlidingWindow active_window_;
  // In use from when the screen has scrollback: from then on a pin marks the
  // page it started on, and another the next page to feed.
  SlidingWindow history_window_;
  terminal::TrackedPin history_start_;
  terminal::TrackedPin history_next_;
  std::optional<Selected> selected_;
  MatchList history_results_;  // newest first
  MatchList active_results_;  // top to bottom
  std::uint16_t cols_;
  std::uint16_t rows_;
  State state_ = State::active_area;
};

}  // namespace nimbrel::surface::search
