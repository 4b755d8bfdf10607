#pragma once

// One needle searched in every screen of a terminal: a ScreenSearch per
// screen, kept while the other screen is shown, and a window over the pages
// under the viewport for the matches to highlight there. Search thread only;
// feed and deinit run under the renderer-state mutex.

#include <array>
#include <cstdint>
#include <string_view>

#include "base/Allocator.h"
#include "base/Error.h"
#include "base/GrowableArray.h"
#include "surface/search/FlattenedHighlight.h"
#include "surface/search/ScreenSearch.h"
#include "surface/search/SlidingWindow.h"
#include "terminal/ScreenSet.h"
#include "terminal/Terminal.h"

namespace nimbrel::surface::search {

// Where the search's failures are logged.
inline constexpr std::string_view search_thread_scope = "search_thread";

class Search {
 public:
  // Copies `needle`, which is not empty. OutOfMemory. Free with destroy.
  [[nodiscard]] static Result<Search*> init(Allocator& allocator, std::string_view needle) noexcept;
  // Frees the search and its screen searches; under the mutex, since their
  // pins belong to the terminal's page lists.
  static void destroy(Search* search, const terminal::Terminal& terminal) noexcept;

  // Brings the search up to date with the terminal: screens made or gone,
  // with `views` the active area read again and the viewport window rebuilt,
  // and older pages fed to the scrollback searches that wait for them.
  // Failures are logged.
  enum class Views : std::uint8_t { keep, refresh };
  void feed(terminal::Terminal& terminal, Views views = Views::refresh) noexcept;

  // Frees the screen searches whose screen the terminal no longer has: a
  // screen freed and made again, as after a reset, is another screen, and
  // their pins went with the old one. Under the mutex.
  void dropGoneScreens(const terminal::Terminal& terminal) noexcept;

  // Every match of the viewport window, into `matches`. OutOfMemory.
  [[nodiscard]] Result<void> viewportMatches(MatchList& matches) noexcept;

  std::string_view needle() const noexcept { return {needle_.begin(), needle_.size()}; }
  ScreenSearch* screen(terminal::ScreenKey key) const noexcept { return screens_[std::size_t(key)]; }
  // The screen active at the last feed.
  terminal::ScreenKey activeKey() const noexcept { return active_key_; }

  // The viewport matches must be collected and reported again.
  bool viewport_dirty = true;

  // Through init only.
  Search(Allocator& allocator, SlidingWindow viewport) noexcept;
  Search(const Search&) = delete;
  Search& operator=(const Search&) = delete;

 private:
  static constexpr std::array<terminal::ScreenKey, 2> keys = {terminal::ScreenKey::primary,
                                                              terminal::ScreenKey::alternate};

  void dropScreen(terminal::ScreenKey key, bool screen_gone) noexcept;
  void refreshViews(terminal::Terminal& terminal) noexcept;
  [[nodiscard]] Result<void> rebuildViewport(const terminal::Screen& screen) noexcept;

  Allocator& allocator_;
  GrowableArray<char> needle_;
  terminal::ScreenKey active_key_ = terminal::ScreenKey::primary;
  SlidingWindow viewport_;
  std::array<ScreenSearch*, 2> screens_ = {};
};

}  // namespace nimbrel::surface::search
