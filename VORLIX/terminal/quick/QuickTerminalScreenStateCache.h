#pragma once

// The quick terminal's frame as the user last left it on each display:
// reused at the next show on that display while its scale is the same and
// it did not become smaller. At most ten displays are remembered, and one
// that is no longer attached for only two weeks after it was last seen.
// Main thread.

#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "base/Geometry.h"
#include "base/Subscriptions.h"
#include "base/UUID.h"
#include "terminal/quick/QuickTerminalDisplay.h"

namespace vorlix {

class QuickTerminalScreenStateCache {
 public:
  using Clock = std::chrono::system_clock;

  struct DisplayEntry {
    // The window's frame when saved.
    Rect frame;
    // The display's full frame's size when saved or last revalidated.
    Size screenSize;
    double scale = 1;
    // When saved, last used by a show, or last revalidated.
    Clock::time_point lastSeen;

    friend bool operator==(const DisplayEntry&, const DisplayEntry&) = default;
  };
  using Entries = std::map<UUID, DisplayEntry>;
  using Screens = std::function<std::vector<QuickTerminalDisplay>()>;

  static constexpr std::size_t maxEntries = 10;
  // How long a detached display's entry outlives its last sight.
  static constexpr std::chrono::seconds detachedLifetime{1'209'600};

  // Revalidates on every change of the desktop's screens, `screens`
  // listing them then. The time is the main queue's wall clock.
  QuickTerminalScreenStateCache(Entries entries, Screens screens);

  // Remembers `frame` for `display`; nothing for a display without key.
  void save(const Rect& frame, const QuickTerminalDisplay& display);
  // The remembered frame, refreshing the entry; an entry no longer valid
  // for the display is dropped.
  std::optional<Rect> frameFor(const QuickTerminalDisplay& display);
  // Revalidates the attached displays' entries and expires the detached.
  void onScreensChanged();
  // Drops the oldest entries beyond maxEntries.
  void prune();

  const Entries& stateByDisplay() const { return state_by_display_; }

 private:
  static bool isValid(const DisplayEntry& entry, const QuickTerminalDisplay& display);

  Entries state_by_display_;
  Screens screens_;
  NotificationBag notifications_;
};

}  // namespace vorlix
