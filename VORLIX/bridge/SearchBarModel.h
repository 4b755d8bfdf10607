#pragma once

// What a pane's find bar does, without its widgets: the match counter, the
// keys of its text field, its buttons, the corner it is dragged to and the
// focus requests of a search started again. It lives as long as the bar:
// a new search starts a new one in the top-right corner. Main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "base/Geometry.h"
#include "base/Signal.h"
#include "base/Subscriptions.h"

namespace vorlix {

class SurfaceViewModel;
struct SearchState;

enum class SearchCorner : std::uint8_t { topLeft, topRight, bottomLeft, bottomRight };

inline bool isRight(SearchCorner corner) { return (std::uint8_t(corner) & 1) != 0; }
inline bool isBottom(SearchCorner corner) { return (std::uint8_t(corner) & 2) != 0; }
const char* searchCornerName(SearchCorner corner);

// "3/12" for the third of twelve matches, "1/?" before the total is known,
// "-/12" with no match selected, none when neither is known.
std::optional<std::string> searchCounterText(std::optional<std::uint64_t> selected,
                                             std::optional<std::uint64_t> total);

// The corner nearest to where a drag by `translation` left the centre of a
// bar of `barSize` that sat `padding` inside `corner` of a pane of
// `paneSize`; a centre on a middle line goes right or down.
SearchCorner snappedCorner(SearchCorner corner, Size barSize, Size paneSize, Point translation, double padding);

class SearchBarModel {
 public:
  static constexpr double padding = 8;

  // `onClose` ends the search.
  SearchBarModel(std::shared_ptr<SurfaceViewModel> pane, std::shared_ptr<SearchState> search,
                 std::function<void()> onClose);
  SearchBarModel(const SearchBarModel&) = delete;
  SearchBarModel& operator=(const SearchBarModel&) = delete;
  ~SearchBarModel();

  const std::shared_ptr<SurfaceViewModel>& pane() const { return pane_; }
  SearchState& search() const { return *search_; }
  std::optional<std::string> counter() const;

  // Keys of the text field. Escape gives the pane the keyboard focus back
  // while there is a needle, and closes the bar when there is none.
  void escape();
  // Return goes to the next match, Shift+Return to the previous one; the
  // needle is then recorded in the recent searches.
  void submit(bool shift);
  // The buttons.
  void next();
  void previous();
  void close();
  // A needle picked from the recent searches.
  void pick(const std::string& needle);

  // Dragging: the bar follows the drag, and at its end snaps to a corner
  // of the pane, its offset back to zero.
  void dragChanged(Point translation) { drag_offset_ = translation; }
  void dragEnded(Point translation, Size paneSize);
  SearchCorner corner() const { return corner_; }
  Point dragOffset() const { return drag_offset_; }
  // Measured when the bar first shows.
  void setBarSize(Size size) { bar_size_ = size; }

  // A search started again in this pane asks, on the next turn, for the
  // text field to take the focus.
  Signal<> focusRequested;

 private:
  std::shared_ptr<SurfaceViewModel> pane_;
  std::shared_ptr<SearchState> search_;
  std::function<void()> on_close_;
  SearchCorner corner_ = SearchCorner::topRight;
  Point drag_offset_;
  Size bar_size_;
  Subscriptions notices_;
  // Lets a focus request queued for the next turn find the bar gone.
  std::shared_ptr<SearchBarModel*> self_ = std::make_shared<SearchBarModel*>(this);
};

}  // namespace vorlix
