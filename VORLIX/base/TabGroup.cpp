/*
 * Keeps the tab order of each group in step with one process-wide map from window to group.
 * Joining and leaving update both the list and the map, which is how `add` can refuse a window
 * that any group already holds. Moving and selecting touch only the group itself.
 */
#include "base/TabGroup.h"

#include <algorithm>
#include <map>

#include "base/Logger.h"
#include "base/MainThread.h"

namespace vorlix {

namespace {

// Which group each grouped window is in.
std::map<WindowId, TabGroup*>& groupOfWindow() {
  // Never destroyed, so a group that goes during program exit can still erase its entries.
  static auto* const groups = new std::map<WindowId, TabGroup*>;
  return *groups;
}

}  // namespace

TabGroup::TabGroup(WindowId first) {
  assertMainThread("TabGroup");
  // The old group must let go before the map is written: its `remove` erases the window's entry,
  // which would otherwise be the new one.
  if (TabGroup* previous = of(first)) previous->remove(first);
  windows_.push_back(first);
  selected_ = first;
  groupOfWindow()[first] = this;
}

TabGroup::~TabGroup() {
  for (const WindowId window : windows_) groupOfWindow().erase(window);
}

TabGroup* TabGroup::of(WindowId window) {
  const auto found = groupOfWindow().find(window);
  return found == groupOfWindow().end() ? nullptr : found->second;
}

bool TabGroup::isFirstInTabGroup(WindowId window) {
  const TabGroup* group = of(window);
  return group == nullptr || group->windows_.empty() || group->windows_.front() == window;
}

bool TabGroup::refuseAdd(std::string_view reason) {
  generalLog.error("addTabbedWindow failed: {}", reason);
  return false;
}

std::optional<std::size_t> TabGroup::index(WindowId window) const {
  const auto found = std::ranges::find(windows_, window);
  if (found == windows_.end()) return std::nullopt;
  return static_cast<std::size_t>(found - windows_.begin());
}

bool TabGroup::add(WindowId window, TabOrdering ordering, WindowId anchor) {
  assertMainThread("TabGroup::add");
  if (window == anchor) return refuseAdd("the window is its own anchor");
  if (of(window) != nullptr) return refuseAdd("the window is already in a tab group");
  const std::optional<std::size_t> anchor_index = index(anchor);
  if (!anchor_index) return refuseAdd("the anchor window is not in this tab group");
  // With tabs 1, 2, 3 and anchor 2 (index 1), above inserts at 2 and below at 1, pushing the
  // anchor right.
  const std::size_t position = *anchor_index + (ordering == TabOrdering::above ? 1 : 0);
  windows_.insert(windows_.begin() + static_cast<std::ptrdiff_t>(position), window);
  groupOfWindow()[window] = this;
  return true;
}

bool TabGroup::remove(WindowId window) {
  assertMainThread("TabGroup::remove");
  const auto found = std::ranges::find(windows_, window);
  if (found == windows_.end()) return false;
  const auto next = windows_.erase(found);
  groupOfWindow().erase(window);
  if (selected_ == window) {
    // `next` is the tab that slid into the gap; it is the end when the last tab left, and then the
    // new last tab is selected.
    if (next != windows_.end()) {
      selected_ = *next;
    } else {
      selected_ = windows_.empty() ? WindowId{} : windows_.back();
    }
  }
  return true;
}

bool TabGroup::move(WindowId window, TabOrdering ordering, WindowId anchor) {
  if (window == anchor || !index(window) || !index(anchor)) return false;
  std::erase(windows_, window);
  // The anchor is looked up after the erase, which may have shifted it: moving 1 above 3 in 1, 2,
  // 3 leaves 2, 3, finds 3 at index 1 and inserts at 2, giving 2, 3, 1.
  const std::size_t position = *index(anchor) + (ordering == TabOrdering::above ? 1 : 0);
  windows_.insert(windows_.begin() + static_cast<std::ptrdiff_t>(position), window);
  return true;
}

bool TabGroup::select(WindowId window) {
  if (!index(window)) return false;
  selected_ = window;
  return true;
}

}  // namespace vorlix
