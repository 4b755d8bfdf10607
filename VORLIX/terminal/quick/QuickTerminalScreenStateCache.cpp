/*
 * Keeps one entry per display key in a map and decides when an entry is refreshed or dropped. save
 * writes an entry, frameFor reads it back, and each change of the desktop's screens runs
 * onScreensChanged over the whole map. They share the map without a lock. Entries given to the
 * constructor are taken unchecked until one of these paths reaches them.
 */
#include "terminal/quick/QuickTerminalScreenStateCache.h"

#include <algorithm>
#include <set>
#include <utility>

#include "base/MainQueue.h"
#include "platform/WindowSystem.h"

namespace vorlix {
namespace {

QuickTerminalScreenStateCache::Clock::time_point wallClockNow() { return MainQueue::shared().wallNow(); }

}  // namespace

QuickTerminalScreenStateCache::QuickTerminalScreenStateCache(Entries entries, Screens screens)
    : state_by_display_(std::move(entries)), screens_(std::move(screens)) {
  // The handler holds a bare `this`, so it must not run once the cache is gone.
  notifications_.observe(WindowSystem::screensDidChange, nullptr, [this](const Notification&) { onScreensChanged(); });
}

// Each side is compared on its own: an entry from 1600 by 1000 holds on 1920 by 1080, but not on
// 1000 by 1600.
bool QuickTerminalScreenStateCache::isValid(const DisplayEntry& entry, const QuickTerminalDisplay& display) {
  return entry.scale == display.scale && entry.screenSize.width <= display.frame.size.width &&
         entry.screenSize.height <= display.frame.size.height;
}

void QuickTerminalScreenStateCache::save(const Rect& frame, const QuickTerminalDisplay& display) {
  const std::optional<UUID> key = displayKey(display);
  if (!key) return;
  // Replaces any earlier entry whole. prune has to follow, as a new key may be the eleventh.
  state_by_display_[*key] = {frame, display.frame.size, display.scale, wallClockNow()};
  prune();
}

std::optional<Rect> QuickTerminalScreenStateCache::frameFor(const QuickTerminalDisplay& display) {
  const std::optional<UUID> key = displayKey(display);
  if (!key) return std::nullopt;
  const auto found = state_by_display_.find(*key);
  if (found == state_by_display_.end()) return std::nullopt;
  if (!isValid(found->second, display)) {
    // Once erased, the frame stays forgotten even if the display returns to its former size.
    state_by_display_.erase(found);
    return std::nullopt;
  }
  found->second.lastSeen = wallClockNow();
  return found->second.frame;
}

void QuickTerminalScreenStateCache::onScreensChanged() {
  const Clock::time_point seen = wallClockNow();
  const std::vector<QuickTerminalDisplay> screens = screens_ ? screens_() : std::vector<QuickTerminalDisplay>{};
  std::set<UUID> attached;
  for (const QuickTerminalDisplay& display : screens) {
    const std::optional<UUID> key = displayKey(display);
    if (!key) continue;
    attached.insert(*key);
    const auto found = state_by_display_.find(*key);
    if (found == state_by_display_.end()) continue;
    if (isValid(found->second, display)) {
      // The new size becomes the bar for later checks: an entry from 1600 by 1000, revalidated at
      // 1920 by 1080, is dropped if the display goes back to 1600 by 1000.
      found->second.screenSize = display.frame.size;
      found->second.lastSeen = seen;
    } else {
      state_by_display_.erase(found);
    }
  }
  // Detached entries keep their old time, so their age grows until they go, at exactly two weeks
  // or later.
  std::erase_if(state_by_display_, [&](const auto& entry) {
    return !attached.contains(entry.first) && seen - entry.second.lastSeen >= detachedLifetime;
  });
  prune();
}

void QuickTerminalScreenStateCache::prune() {
  if (state_by_display_.size() <= maxEntries) return;
  std::vector<Entries::const_iterator> byAge;
  for (auto entry = state_by_display_.cbegin(); entry != state_by_display_.cend(); ++entry) byAge.push_back(entry);
  // Erasing from a map leaves its other iterators valid, so the sorted list can be worked through.
  // Twelve entries lose the two oldest; between equal times, which goes is unspecified.
  std::ranges::sort(byAge, {}, [](Entries::const_iterator entry) { return entry->second.lastSeen; });
  const std::size_t excess = state_by_display_.size() - maxEntries;
  for (std::size_t i = 0; i < excess; ++i) state_by_display_.erase(byAge[i]);
}

}  // namespace vorlix
