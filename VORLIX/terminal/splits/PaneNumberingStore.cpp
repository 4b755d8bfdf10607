/*
 * Numbers panes lazily: numbers looks a tab group up by its first window and calls computeNumbers
 * on a miss. The constructor's observers turn each notice into a queued invalidate, which empties
 * the cache and bumps `generation`.
 */
#include "terminal/splits/PaneNumberingStore.h"

#include <array>
#include <string_view>

#include "base/AppEvent.h"
#include "base/MainQueue.h"
#include "platform/WindowSystem.h"
#include "terminal/windows/BaseTerminalController.h"

namespace vorlix {
namespace {

// The group's windows in tab order, or the window alone.
std::vector<WindowId> groupOf(const PlatformWindow& window) {
  const TabGroup* const group = window.tabGroup();
  if (group == nullptr || group->windows().empty()) return {window.id()};
  return group->windows();
}

}  // namespace

PaneNumberingStore& PaneNumberingStore::shared() {
  static PaneNumberingStore store;
  return store;
}

PaneNumberingStore::PaneNumberingStore() {
  const std::array<std::string_view, 4> notices{
      WindowSystem::windowDidBecomeKey,
      WindowSystem::windowWillClose,
      rawValue(AppEvent::vorlixFocusedSurfaceChanged),
      rawValue(AppEvent::vorlixSurfaceTreeChanged),
  };
  for (const std::string_view notice : notices) {
    // The weak pointer is tested when the queued turn runs, not when the notice arrives: removing
    // the observers cannot recall a turn already posted.
    observers_.push_back(NotificationCenter::shared().addObserver(
        notice, nullptr, [this, alive = std::weak_ptr<const bool>(alive_)](const Notification&) {
          MainQueue::shared().post([this, alive] {
            if (!alive.expired()) invalidate();
          });
        }));
  }
}

PaneNumberingStore::~PaneNumberingStore() {
  for (const ObserverToken token : observers_) NotificationCenter::shared().removeObserver(token);
}

const PaneNumberingStore::Numbering& PaneNumberingStore::numbers(const PlatformWindow& window) {
  // Every tab of a group leads to the same first window, so they share one entry.
  const WindowId key = groupOf(window).front();
  const auto cached = cache_.find(key);
  if (cached != cache_.end()) return cached->second;
  // The reference points into the cache and dangles after the next invalidate; don't keep it
  // across turns.
  return cache_.emplace(key, computeNumbers(window)).first->second;
}

void PaneNumberingStore::invalidate() {
  // Emptied before `generation` moves, so that an observer reading numbers then gets new ones.
  cache_.clear();
  generation.set(generation.get() + 1);
}

PaneNumberingStore::Numbering PaneNumberingStore::computeNumbers(const PlatformWindow& window) {
  Numbering numbering;
  int next = 1;
  for (const WindowId id : groupOf(window)) {
    // The window passed in is used as it is; the other tabs are looked up by id and may not be
    // found.
    const PlatformWindow* const tab = id == window.id() ? &window : WindowSystem::shared().window(id);
    const BaseTerminalController* const controller =
        tab == nullptr ? nullptr : BaseTerminalController::controllerOf(*tab);
    if (controller == nullptr) continue;
    // `next` runs on across tabs: with two panes in the first tab, the second tab starts at 3.
    for (const std::shared_ptr<SurfaceViewModel>& pane : controller->surfaceTree.get()) numbering[pane.get()] = next++;
  }
  return numbering;
}

}  // namespace vorlix
