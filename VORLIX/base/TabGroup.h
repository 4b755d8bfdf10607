#pragma once

// The windows shown as the tabs of one frame, in tab order (left to right).
// A window is in at most one group at a time; a group lives as long as its
// frame keeps it. Main thread.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "base/WindowId.h"

namespace vorlix {

// Where a window joins, next to its anchor: above is right after it, below
// right before it.
enum class TabOrdering : std::uint8_t { above, below };

class TabGroup {
 public:
  // Posted, with the group as sender, after the interface laid out the tabs
  // of a group whose tabs were added, removed or moved.
  static constexpr std::string_view tabsChanged = "vorlix.tabsChanged";

  // A group of `first` alone; `first` leaves any group it was in (a tab
  // torn off into a frame of its own).
  explicit TabGroup(WindowId first);
  ~TabGroup();
  TabGroup(const TabGroup&) = delete;
  TabGroup& operator=(const TabGroup&) = delete;

  // The group `window` is in, if any.
  static TabGroup* of(WindowId window);
  // True when the window is in no group, its group is empty, or it is the
  // group's first tab.
  static bool isFirstInTabGroup(WindowId window);
  // Logs "addTabbedWindow failed: <reason>" and answers false: for the
  // window systems' adds that fail before a group is asked.
  static bool refuseAdd(std::string_view reason);

  const std::vector<WindowId>& windows() const { return windows_; }
  std::optional<std::size_t> index(WindowId window) const;

  // The tab shown: the first until another is selected; when it leaves,
  // the tab that took its place, else the one before it.
  WindowId selectedWindow() const { return selected_; }
  // False when the window is not in this group.
  bool select(WindowId window);

  // Adds `window` next to `anchor`. False, logging "addTabbedWindow failed:
  // <reason>", when the window is the anchor, is already in a group, or the
  // anchor is not in this one; the window then stays where it was.
  bool add(WindowId window, TabOrdering ordering, WindowId anchor);
  // False when the window is not in this group.
  bool remove(WindowId window);
  // Puts `window`, one of this group's, next to `anchor`, another of them;
  // the selection stays. False, changing nothing, otherwise.
  bool move(WindowId window, TabOrdering ordering, WindowId anchor);

  // Lets a holder notice that the group is gone without keeping it: it
  // expires when the group is destroyed, and never owns it.
  std::weak_ptr<const TabGroup> weak() const { return self_; }

 private:
  std::vector<WindowId> windows_;
  WindowId selected_;
  std::shared_ptr<const TabGroup> self_{this, [](const TabGroup*) {}};
};

}  // namespace vorlix
