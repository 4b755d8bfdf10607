/*
 * Composes a window's title from the focused pane's title, its bell and the agent's state, and
 * keeps the proxy folder and the tab's tooltip in step with the pane. followTitleOf connects to
 * the pane's changes, and each change leads through composeTitle and titleComputed to
 * scheduleTitleApply, which limits how often updateWindowTitle runs. A title override takes the
 * place of the computed title only at that last step. The computed title is still stored, so it
 * returns when the override is cleared.
 */
#include <chrono>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/Environment.h"
#include "base/MainQueue.h"
#include "base/NotificationCenter.h"
#include "base/UserFolders.h"
#include "bridge/SurfaceViewModel.h"
#include "terminal/PaneHandoffAdvertiser.h"
#include "terminal/windows/BaseTerminalController.h"

namespace vorlix {
namespace {

// The bit of bellFeatures() that lets a bell show in the title.
constexpr std::uint32_t bell_title_feature = 8;
constexpr std::string_view untitled_window = "☁️";

// A mark ends in a space so that it can go straight before the title; idle adds nothing.
std::string_view agentMark(AgentActivityState agent) {
  switch (agent) {
    case AgentActivityState::idle:
      return "";
    case AgentActivityState::working:
      return "🟢 ";
    case AgentActivityState::waitingInput:
      return "✋ ";
    case AgentActivityState::error:
      return "🔴 ";
  }
  return "";
}

// Seconds by the main queue's own clock, so the times compared in scheduleTitleApply agree with
// the delays given to postAfter.
double mediaTime() {
  return std::chrono::duration<double>(MainQueue::shared().now().time_since_epoch()).count();
}

// `path` with the home folder as "~".
std::string abbreviatingHome(const std::string& path) {
  const std::optional<std::filesystem::path> home = homeFolder(Environment::process());
  if (!home) return path;
  std::string prefix = home->string();
  while (prefix.size() > 1 && prefix.back() == '/') prefix.pop_back();
  if (path == prefix) return "~";
  // The slash is part of the test, so with /home/u as home, /home/u/src becomes ~/src while
  // /home/user2 stays whole.
  if (path.starts_with(prefix + "/")) return "~" + path.substr(prefix.size());
  return path;
}

}  // namespace

void BaseTerminalController::noteFocusedSurfaceChanged(const std::shared_ptr<SurfaceViewModel>& previous,
                                                       const std::shared_ptr<SurfaceViewModel>& next) {
  if (previous == next) return;
  // The activity is worked out again before the notification goes out, so its listeners already
  // find the new state.
  if (TabActivity* const activity = TabActivity::installed()) activity->recompute(*this);
  NotificationCenter::shared().post(focusedSurfaceChanged, static_cast<const BaseTerminalController*>(this));
  PaneHandoffAdvertiser::shared().start();
  PaneHandoffAdvertiser::shared().refresh();
}

AgentActivityState BaseTerminalController::agentState() const {
  const TabActivity* const activity = TabActivity::installed();
  return activity != nullptr ? activity->agentState(*this) : AgentActivityState::idle;
}

// The agent's mark goes on last and so stands first: a working agent with a bell gives "🟢 🔔 make".
// Without a config the bell is left out.
std::string BaseTerminalController::composeTitle(std::string title, bool bell, AgentActivityState agent) const {
  if (bell) {
    const std::shared_ptr<const Config>& config = nimbrel()->config.get();
    if (config && (config->bellFeatures() & bell_title_feature) != 0) title = "🔔 " + title;
  }
  return std::string(agentMark(agent)) + title;
}

void BaseTerminalController::followTitleOf(const std::shared_ptr<SurfaceViewModel>& pane) {
  // The old pane's connections go first, so it can no longer write its title into this window,
  // even if nothing is followed afterwards.
  focused_surface_cancellables_.clear();
  const SurfaceTree& tree = surfaceTree.get();
  if (pane == nullptr || tree.isEmpty() || tree.root()->contains(*pane) == nullptr) {
    titleComputed(std::string(untitled_window));
    return;
  }
  // One composition for the latest of the three values, each time one changes.
  const std::weak_ptr<BaseTerminalController> weak = weak_from_this();
  // The connections are kept by the controller and fired by the pane, so the callback holds both
  // weakly and keeps neither alive.
  const std::weak_ptr<SurfaceViewModel> followed = pane;
  auto recompose = [weak, followed] {
    const std::shared_ptr<BaseTerminalController> self = weak.lock();
    const std::shared_ptr<SurfaceViewModel> alive = followed.lock();
    if (self == nullptr || alive == nullptr) return;
    self->titleComputed(self->composeTitle(alive->titleState.title.get(), alive->bell.get(), self->agentState()));
  };
  focused_surface_cancellables_.push_back(pane->titleState.title.changed.connect([recompose](const std::string&) { recompose(); }));
  focused_surface_cancellables_.push_back(pane->bell.changed.connect([recompose](bool) { recompose(); }));
  if (TabActivity* const activity = TabActivity::installed()) {
    focused_surface_cancellables_.push_back(
        activity->observeAgentState(*this, [recompose](AgentActivityState) { recompose(); }));
  }
  // The signals report changes only, so the present values are composed once here.
  recompose();
}

void BaseTerminalController::titleComputed(std::string title) {
  // Stored even when the window may not be updated yet, so a delayed update shows the latest title
  // and not the one that started the wait.
  lastComputedTitle = std::move(title);
  scheduleTitleApply();
}

bool BaseTerminalController::isTitleVisible() const {
  if (window_ == nullptr) return false;
  if (!isSelectedInTabGroup()) return false;
  return window_->isOcclusionVisible();
}

void BaseTerminalController::scheduleTitleApply() {
  const double now = mediaTime();
  const double interval = isTitleVisible() ? 0.1 : 1.0;
  // titleApplyNotBefore minus the last interval is the time of the last update, to which the
  // present interval is added. A hidden window updated at 10.0 has 11.0 stored; if it is visible
  // at 10.3, this gives 11.0 - 1.0 + 0.1 = 10.1, and the title is applied at once.
  const double allowedAt = titleApplyNotBefore - titleApplyLastInterval + interval;
  if (now >= allowedAt) {
    titleApplyLastInterval = interval;
    titleApplyNotBefore = now + interval;
    updateWindowTitle();
    return;
  }
  // One pending update is enough, as it reads the stored title when it runs.
  if (titleApplyScheduled) return;
  titleApplyScheduled = true;
  const auto wait = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::duration<double>(allowedAt - now));
  MainQueue::shared().postAfter(wait, [weak = weak_from_this()] {
    const std::shared_ptr<BaseTerminalController> self = weak.lock();
    if (self == nullptr) return;
    // Cleared before the update, so a title that arrives later can schedule again.
    self->titleApplyScheduled = false;
    const double later = self->isTitleVisible() ? 0.1 : 1.0;
    self->titleApplyLastInterval = later;
    self->titleApplyNotBefore = mediaTime() + later;
    self->updateWindowTitle();
  });
}

void BaseTerminalController::updateWindowTitle() {
  if (window_ == nullptr) return;
  // Kept to compare with the title read back below, so listeners hear only of real changes.
  const std::string shown = window_->title();
  if (!titleOverride) {
    window_->setTitle(lastComputedTitle);
  } else {
    const bool bellRang = focused_surface_ != nullptr && focused_surface_->bell.get();
    window_->setTitle(composeTitle(*titleOverride, bellRang, agentState()));
  }
  // Lists of tabs show the titles of windows nobody is looking at too.
  if (window_->title() != shown) {
    NotificationCenter::shared().post(windowTitleChanged, static_cast<const BaseTerminalController*>(this));
  }
}

void BaseTerminalController::pwdDidChange(std::optional<std::string> url) {
  if (window_ == nullptr) return;
  // The window shows the folder itself; the URL was made from it.
  const std::optional<std::string> folder = focused_surface_ != nullptr ? focused_surface_->pwd.get() : std::nullopt;
  const bool hidden = derived_config_.macosTitlebarProxyIcon == MacOSTitlebarProxyIcon::hidden;
  // Hidden by the config, no URL, no focused pane or an empty folder: each clears the path, so the
  // window does not keep showing the last one.
  window_->setRepresentedPath(hidden || !url || !folder || folder->empty() ? std::nullopt : folder);
  updateTabToolTip();
}

void BaseTerminalController::updateTabToolTip() {
  if (window_ == nullptr) return;
  std::vector<std::string> parts;
  if (std::optional<std::string> project = projectName()) parts.push_back(std::move(*project));
  if (focused_surface_ != nullptr) {
    if (const std::optional<std::string>& pwd = focused_surface_->pwd.get(); pwd && !pwd->empty()) {
      parts.push_back(abbreviatingHome(*pwd));
    }
  }
  std::string tooltip;
  // The dash goes only between parts: a project and a folder give "project — ~/src", one alone
  // stands without it, and neither gives an empty tooltip.
  for (const std::string& part : parts) tooltip += (tooltip.empty() ? "" : " — ") + part;
  window_->setTabToolTip(std::move(tooltip));
}

}  // namespace vorlix
