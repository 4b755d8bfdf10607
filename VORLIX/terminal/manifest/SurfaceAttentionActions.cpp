/*
 * Carries a pane's flag to the person and back. The store calls postFlagNotice after it has set
 * the flag, and the notice takes its name and role from that store's snapshot. Input lowers the
 * flag again through the store's dismissFlag, while going to the oldest flag only reads the store
 * and moves windows and focus. The one state kept here is the time of each pane's last notice,
 * held in a process-wide instance.
 */
#include "terminal/manifest/SurfaceAttentionActions.h"

#include <string>

#include "base/MainQueue.h"
#include "base/MainThread.h"
#include "bridge/FocusHandOver.h"
#include "bridge/SurfaceViewModel.h"
#include "platform/WindowSystem.h"
#include "terminal/NotificationPoster.h"
#include "terminal/manifest/FindSurfaceByID.h"
#include "terminal/manifest/SurfaceManifestKeys.h"
#include "terminal/manifest/SurfaceManifestStore.h"
#include "terminal/windows/BaseTerminalController.h"

namespace vorlix {
namespace {

// The snapshot's title, even an empty one; else the live pane's title.
std::string paneName(const std::optional<SurfaceManifestSnapshot>& snapshot, const SurfaceViewModel* view) {
  // An empty title in the snapshot is returned as it is, and the notice then reads "A pane needs
  // you". Only a missing title falls through to the terminal's own.
  if (const std::optional<std::string> title = snapshot ? snapshot->title() : std::nullopt) return *title;
  if (view != nullptr) return SurfaceManifestKeys::normalize(view->titleState.title.get(), false);
  return "A pane";
}

}  // namespace

SurfaceAttentionActions& SurfaceAttentionActions::shared() {
  static SurfaceAttentionActions actions;
  return actions;
}

void SurfaceAttentionActions::postFlagNotice(const SurfaceManifestStore& store, const UUID& pane,
                                             std::string_view reason) {
  assertMainThread("SurfaceAttentionActions::postFlagNotice");
  const Date now = Date::fromTimePoint(MainQueue::shared().wallNow());
  // The comparison is strict: 59 seconds after the last notice nothing is posted, at exactly 60
  // the next one is.
  if (const auto last = lastNoticeAt.find(pane);
      last != lastNoticeAt.end() &&
      now.secondsSince1970() - last->second.secondsSince1970() < static_cast<double>(noticeInterval.count())) {
    return;
  }
  // Only a notice that passes the throttle moves the time, so repeated flags within the minute
  // don't prolong it.
  lastNoticeAt.insert_or_assign(pane, now);
  const std::shared_ptr<SurfaceViewModel> view = findSurfaceByID(pane);
  const std::optional<SurfaceManifestSnapshot> snapshot = store.snapshot(pane);
  const std::string name = paneName(snapshot, view.get());
  const std::optional<std::string> role = snapshot ? snapshot->role() : std::nullopt;
  NotificationPoster* const poster = NotificationPoster::installed();
  if (poster == nullptr) return;
  poster->post({.title = name.empty() ? "A pane needs you" : name + " needs you",
                .subtitle = role && !role->empty() ? role : std::nullopt,
                .body = std::string(reason),
                .category = std::string(flagCategory),
                .kind = "surface_flag",
                .projectId = std::nullopt,
                .surfaceId = pane,
                .extraUserInfo = {},
                .playSound = true,
                .bypassQuietHours = false});
}

void SurfaceAttentionActions::clearFlagOnInput(SurfaceManifestStore& store, const UUID& pane) {
  const std::optional<SurfaceManifestSnapshot> snapshot = store.snapshot(pane);
  if (snapshot && snapshot->attention.flagReason) store.dismissFlag(pane);
}

bool SurfaceAttentionActions::isTyping(Input::Mods mods) {
  // Both bits must be set to make a shortcut, so ctrl alone or shift alone is typing, and
  // ctrl+shift+alt is not, because alt is masked out.
  constexpr std::uint32_t shortcut = Input::Mods::ctrl | Input::Mods::shift;
  return (mods.rawValue & Input::Mods::super) == 0 && (mods.rawValue & shortcut) != shortcut;
}

std::optional<UUID> SurfaceAttentionActions::focusOldestFlagged(const SurfaceManifestStore& store) {
  // The list comes oldest first, so the first pane with a live view wins, and flagged panes
  // without one are passed over.
  for (const SurfaceManifestStore::FlaggedPane& flagged : store.snapshots()) {
    if (std::shared_ptr<SurfaceViewModel> view = findSurfaceByID(flagged.surfaceId)) {
      reveal(view);
      return flagged.surfaceId;
    }
  }
  return std::nullopt;
}

void SurfaceAttentionActions::reveal(const std::shared_ptr<SurfaceViewModel>& view) {
  if (view == nullptr) return;
  const std::shared_ptr<BaseTerminalController> controller = BaseTerminalController::controllerForView(*view);
  PlatformWindow* const window = controller ? controller->window() : nullptr;
  // A pane may sit in a window without a controller for it; its focus port tells so, and it then
  // gets the focus directly.
  const bool inWindow = window != nullptr || (view->focusPort != nullptr && view->focusPort->hasWindow());
  if (!inWindow) return;
  WindowSystem& windows = WindowSystem::shared();
  if (!windows.isActive()) windows.activate();
  if (window == nullptr) {
    focusSurfaceView(view);
    return;
  }
  if (window->isMiniaturized()) window->deminiaturize();
  window->makeKeyAndOrderFront();
  // A window was found only through the controller, so the controller is not null here.
  controller->focusSurface(view);
}

}  // namespace vorlix
