/*
 * Gathers the running application's windows, projects, folder entries and command histories, and
 * turns them into the quick switcher's options with live actions behind them.
 * liveQuickSwitcherOptions fills a QuickSwitcherSources snapshot, wraps the pane in a
 * SurfaceSwitcherTarget and gives that to a QuickSwitcherRunner, whose actions go into the
 * options. Panes are referred to by address or weak pointer, so one may close while the switcher
 * is open; its lookup then comes up empty. Typing goes through the main queue, and the pane is
 * checked again there.
 */
#include "terminal/palette/QuickSwitcherLive.h"

#include <chrono>
#include <utility>

#include "base/Environment.h"
#include "base/NotificationCenter.h"
#include "base/UserFolders.h"
#include "bridge/ActionNames.h"
#include "bridge/FocusHandOver.h"
#include "bridge/Input.h"
#include "bridge/InputKeys.h"
#include "bridge/Surface.h"
#include "bridge/SurfaceViewModel.h"
#include "platform/SystemSound.h"
#include "terminal/palette/RecentCommandTracker.h"
#include "terminal/palette/ShellHistoryProvider.h"
#include "terminal/windows/BaseTerminalController.h"
#include "terminal/windows/ProjectDirectory.h"
#include "terminal/windows/TerminalController.h"

namespace vorlix {

namespace {

// The address serves as a number to compare and is not turned back into a pointer here. It
// identifies a pane while that pane lives.
std::uintptr_t switcherIdentityOf(const SurfaceViewModel& pane) { return reinterpret_cast<std::uintptr_t>(&pane); }

void openSwitcherProject(const UUID& id) {
  if (ProjectDirectory* const projects = ProjectDirectory::installed()) projects->openProject(id);
}

}  // namespace

void pressEnterKey(Surface& surface) {
  // Falls back to key code 0 when keyCode has no value for Enter. The event goes out first with
  // its default action, then once more as a release.
  Input::KeyEvent enter{.keycode = Input::keyCode(Input::Key::enter).value_or(0)};
  surface.sendKeyEvent(enter);
  enter.action = Input::Action::release;
  surface.sendKeyEvent(enter);
}

std::vector<QuickSwitcherWindow> liveSwitcherWindows() {
  std::vector<QuickSwitcherWindow> windows;
  for (const TerminalController* controller : TerminalController::all()) {
    // Without a window view the controller's panes are still listed, with an empty window title
    // and no tab colour.
    const TerminalWindowView* const view = controller->window();
    QuickSwitcherWindow window{.titleOverride = controller->titleOverride,
                               .title = view != nullptr ? view->title() : std::string(),
                               .tabColor = view != nullptr ? view->tabColor : TerminalTabColor::none};
    if (const auto& root = controller->surfaceTree.get().root()) {
      for (const auto& pane : root->leaves()) {
        window.panes.push_back({.identity = switcherIdentityOf(*pane),
                                .title = pane->titleState.title.get(),
                                .workingDirectory = pane->pwd.get()});
      }
    }
    windows.push_back(std::move(window));
  }
  return windows;
}

void presentLivePane(std::uintptr_t identity) {
  // Searches the panes that exist now, so an identity kept from an older listing is compared but
  // not dereferenced.
  for (const auto& pane : TerminalController::allPanes()) {
    if (switcherIdentityOf(*pane) == identity) {
      NotificationCenter::shared().post(Notifications::presentTerminal, pane.get());
      return;
    }
  }
}

SurfaceSwitcherTarget::SurfaceSwitcherTarget(std::shared_ptr<SurfaceViewModel> pane, MainQueue& queue)
    : pane_(std::move(pane)), queue_(&queue) {}

void SurfaceSwitcherTarget::typeCommand(std::string text, std::function<void()> typed) {
  const std::shared_ptr<SurfaceViewModel> pane = pane_.lock();
  if (pane == nullptr || pane->surfaceModel == nullptr) return;
  // Focus is requested before the typing is queued, so the request precedes the text.
  if (pane->focusPort != nullptr && pane->focusPort->hasWindow()) pane->focusPort->makeFirstResponder();
  // The queued work holds the pane weakly and checks it once more, since it can close before the
  // work runs. In that case typed is not called. With empty text, Enter is still pressed.
  queue_->post([weak = pane_, text = std::move(text), typed = std::move(typed)] {
    const std::shared_ptr<SurfaceViewModel> alive = weak.lock();
    if (alive == nullptr || alive->surfaceModel == nullptr) return;
    if (!text.empty()) alive->surfaceModel->sendText(text);
    pressEnterKey(*alive->surfaceModel);
    typed();
  });
}

std::shared_ptr<QuickSwitcherTarget> SurfaceSwitcherTarget::splitRight() {
  const std::shared_ptr<SurfaceViewModel> pane = pane_.lock();
  if (pane == nullptr) return nullptr;
  const std::shared_ptr<BaseTerminalController> controller = BaseTerminalController::controllerForView(*pane);
  // A null result means the pane is gone, its controller has no window or no split was made, so
  // callers must check for it.
  if (controller == nullptr || controller->window() == nullptr) return nullptr;
  std::shared_ptr<SurfaceViewModel> split = controller->newSplit(*pane, SplitInsertDirection::right);
  if (split == nullptr) return nullptr;
  return std::make_shared<SurfaceSwitcherTarget>(std::move(split), *queue_);
}

std::vector<CommandOption> liveQuickSwitcherOptions(const std::shared_ptr<SurfaceViewModel>& pane,
                                                    RecentCommandTracker& recent, ShellHistoryProvider& history,
                                                    MainQueue& queue) {
  // Loading comes first so that history.commands() below reads the refreshed list.
  history.load();
  const std::optional<std::filesystem::path> home = homeFolder(Environment::process());
  QuickSwitcherSources sources{.windows = liveSwitcherWindows(),
                               .recent = recent.recent.get(),
                               .history = history.commands(),
                               .home = home ? home->string() : std::string()};
  if (const ProjectDirectory* const projects = ProjectDirectory::installed()) sources.projects = projects->projects();
  // The pane must not be null. An unset or empty folder leaves the folder group empty.
  if (const std::optional<std::string> folder = pane->pwd.get(); folder && !folder->empty()) {
    sources.folderEntries = visibleFolderEntries(*folder);
  }
  // The callbacks capture recent and queue by reference, so both must outlive them.
  const QuickSwitcherRunner runner(
      std::make_shared<SurfaceSwitcherTarget>(pane, queue),
      {.after = [&queue](std::chrono::milliseconds delay, std::function<void()> fn) {
         queue.postAfter(delay, std::move(fn));
       },
       .record = [&recent](const std::string& command) { recent.record(command); },
       .beep = SystemSound::playBeep});
  return quickSwitcherOptions(sources, runner.actions(presentLivePane, openSwitcherProject));
}

}  // namespace vorlix
