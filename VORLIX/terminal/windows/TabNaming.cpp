// Naming a tab from its focused pane's scrollback with a small model: the
// checks, the one naming per controller, and what the answer or the error
// does.

#include <memory>
#include <set>
#include <string>
#include <utility>

#include "base/Interaction.h"
#include "base/Logger.h"
#include "base/MainQueue.h"
#include "base/Task.h"
#include "bridge/SurfaceViewModel.h"
#include "platform/WindowRestoration.h"
#include "terminal/windows/BaseTerminalController.h"
#include "terminal/windows/TabNamingService.h"
#include "terminal/windows/TabNamingText.h"

namespace vorlix {
namespace {

constexpr Logger namer_log{"tab-ai-namer"};

// The controllers naming their tab now; main thread.
std::set<const BaseTerminalController*>& renamesInFlight() {
  // Holds the addresses as identity marks alone; nothing is reached through them. An address stays
  // in the set from just before the naming task starts until the erase that the task posts at its
  // end.
  static std::set<const BaseTerminalController*> controllers;
  return controllers;
}

void logRenameFailure(const AppError& error) { namer_log.error("AI rename failed: {}", error.message); }

// Passes a failed request's error on untouched. A good answer goes through cleanTabTitle, which
// may leave nothing: an empty title is still a success here, and applyGeneratedTitle deals with
// it.
Task<Expected<std::string>> requestTabTitle(TabNamingService& service, std::string scrubbed, std::string key) {
  TabTitleRequest request(std::move(scrubbed));
  const Expected<std::string> answer = co_await service.requestTitle(std::move(request), std::move(key));
  if (!answer) co_return std::unexpected(answer.error());
  co_return cleanTabTitle(*answer);
}

// Keeps the controller until it ends; the answer goes to it through `weak`.
Task<void> nameTab(std::shared_ptr<BaseTerminalController> keep, TabNamingService& service, std::string scrubbed,
                   std::string key) {
  const std::weak_ptr<BaseTerminalController> weak = keep;
  const Expected<std::string> title = co_await requestTabTitle(service, std::move(scrubbed), std::move(key));
  if (const std::shared_ptr<BaseTerminalController> controller = weak.lock()) {
    if (title) {
      controller->applyGeneratedTitle(*title);
    } else {
      logRenameFailure(title.error());
      controller->presentRenameFailure(title.error());
    }
  }
  // Reached after a title and after a failure alike, so neither leaves the controller marked.
  // Moving `keep` into the posted closure holds the controller alive until its mark is erased; its
  // address therefore can't pass to a new controller that would be refused as already in flight.
  MainQueue::shared().post([keep = std::move(keep)] { renamesInFlight().erase(keep.get()); });
}

}  // namespace

void BaseTerminalController::renameTabWithAI() {
  const std::shared_ptr<SurfaceViewModel> pane = focusedSurface();
  if (pane == nullptr) return namer_log.error("rename: no focused surface");
  TabNamingService& service = TabNamingService::installed();
  // A key store that cannot be read is no missing key: the user could not
  // set one.
  const Expected<std::optional<std::string>> key = service.apiKey();
  if (!key) {
    logRenameFailure(key.error());
    return presentRenameFailure(key.error());
  }
  // No key and an empty key count as the same. A key of spaces is not caught here and is sent as
  // it is.
  if (!*key || (*key)->empty()) {
    return presentTabNamingAlert("Set an Anthropic API key in Settings \u2192 API Keys to use AI tab naming.", window());
  }
  const std::string tail = scrollbackTail(pane->cachedScreenContents ? pane->cachedScreenContents->get() : "");
  std::string scrubbed;
  // A blank pane skips the scrubber, so a failing scrubber raises no alert when there is nothing
  // to send.
  if (!tail.empty()) {
    // Nothing leaves the process unscrubbed.
    Expected<std::string> clean = service.scrub(tail);
    if (!clean) {
      logRenameFailure(clean.error());
      return presentRenameFailure(clean.error());
    }
    scrubbed = std::move(*clean);
  }
  // Catches both a blank tail and a scrub that left nothing.
  if (scrubbed.empty()) return namer_log.info("rename: empty scrollback, nothing to summarize");
  // Comes after the key and scrub checks, so a second call during a running naming still reads the
  // key, scrubs the text and can show their alerts before it is refused.
  if (renamesInFlight().contains(this)) return namer_log.info("rename: already in flight for this controller");
  renamesInFlight().insert(this);
  // The task takes the service by reference, so the service has to outlive the request. The key is
  // copied out of the local result, which is gone once this method returns.
  static_cast<void>(spawn(nameTab(shared_from_this(), service, std::move(scrubbed), **key)));
}

void BaseTerminalController::applyGeneratedTitle(const std::string& title) {
  if (title.empty()) return namer_log.info("rename: cleaned title was empty, leaving override unchanged");
  titleOverride = title;
  updateWindowTitle();
  WindowRestoration::invalidateInstalled();
}

// Without a window it returns quietly: the callers have logged the error already, and going on
// would log it again as a suppressed alert.
void BaseTerminalController::presentRenameFailure(const AppError& error) {
  if (window() == nullptr) return;
  presentTabNamingAlert("Couldn't rename tab: " + error.message, window());
}

void BaseTerminalController::presentTabNamingAlert(const std::string& text, const TerminalWindowView* window) {
  if (window == nullptr) return namer_log.error("Suppressing alert; no host window: {}", text);
  static_cast<void>(spawn(Interaction::shared().inform("AI Tab Naming", text, window->id())));
}

}  // namespace vorlix
