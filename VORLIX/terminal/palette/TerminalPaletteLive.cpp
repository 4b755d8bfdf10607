/*
 * Connects the palette to the running app. liveSources reads the current state into plain values,
 * liveActions builds the callbacks that later act on the pane, and buildSnapshot receives both and
 * returns the options. The callbacks reach the pane through weak pointers and find its controller
 * again on each run, so a pane that has closed makes them do nothing. The settings overrides and
 * the main queue are held by reference and must outlive every option built here.
 */
#include "terminal/palette/TerminalPaletteLive.h"

#include <utility>

#include "base/AppEvent.h"
#include "base/Environment.h"
#include "base/NotificationCenter.h"
#include "base/UserFolders.h"
#include "bridge/Config.h"
#include "bridge/PaletteSettingOverrides.h"
#include "bridge/Surface.h"
#include "bridge/SurfaceViewModel.h"
#include "bridge/TriggerShortcut.h"
#include "terminal/addons/TerminalFileAttachment.h"
#include "terminal/palette/PaletteMainMenu.h"
#include "terminal/palette/QuickSwitcherLive.h"
#include "terminal/palette/TerminalInputCommandIndex.h"
#include "terminal/palette/TerminalPaletteAskAgent.h"
#include "terminal/palette/TerminalPaletteOptions.h"
#include "terminal/windows/BaseTerminalController.h"
#include "terminal/windows/ProjectDirectory.h"
#include "terminal/windows/RunActionCatalog.h"

namespace vorlix {
namespace {

// The pane's controller when the pane stands in a window.
std::shared_ptr<BaseTerminalController> windowController(const std::weak_ptr<SurfaceViewModel>& weak) {
  // The local strong pointer keeps the pane alive while its controller is looked up.
  const std::shared_ptr<SurfaceViewModel> pane = weak.lock();
  if (pane == nullptr) return nullptr;
  std::shared_ptr<BaseTerminalController> controller = BaseTerminalController::controllerForView(*pane);
  // A controller without a window is treated like none, so callers need only one null check.
  return controller != nullptr && controller->window() != nullptr ? controller : nullptr;
}

std::function<std::optional<std::vector<std::string>>(std::string_view)> entrySymbols(
    const std::shared_ptr<const Config>& config) {
  // Returns an empty function when there is no configuration, so the receiver has to test it
  // before calling.
  if (config == nullptr || config->config() == nullptr) return {};
  // Holding the shared configuration keeps the value of config() usable for as long as the
  // function lives.
  return [config](std::string_view action) -> std::optional<std::vector<std::string>> {
    const std::optional<KeyboardShortcut> shortcut = shortcutForAction(config->config(), action);
    if (!shortcut) return std::nullopt;
    return shortcut->symbolParts();
  };
}

TerminalPaletteSources liveSources(const std::shared_ptr<SurfaceViewModel>& pane,
                                   const std::shared_ptr<const Config>& config,
                                   const PaletteSettingOverrides& overrides) {
  const std::optional<std::filesystem::path> home = homeFolder(Environment::process());
  // Everything here is read once, so later changes appear only in a newly built snapshot. An
  // unknown home becomes an empty string.
  TerminalPaletteSources sources{.windows = liveSwitcherWindows(),
                                 .home = home ? home->string() : std::string(),
                                 .entrySymbols = entrySymbols(config),
                                 .defaultFontSize = {.available = overrides.defaultFontSizeAvailable(),
                                                     .stored = overrides.defaultFontSize()},
                                 .theme = {.available = overrides.themeOverrideAvailable(),
                                           .stored = overrides.themeOverride()}};
  if (config != nullptr) sources.entries = config->commandPaletteEntries();
  // The installed menu's functions can be unset, so root is tested before it is called.
  if (const PaletteMainMenu& menu = PaletteMainMenu::installed(); menu.root) sources.mainMenu = menu.root();
  if (const ProjectDirectory* const projects = ProjectDirectory::installed()) {
    sources.project = projects->currentProject();
    // Run actions belong to a project, so without a current one they keep their default.
    if (sources.project) sources.runActions = RunActionCatalog::shared().actionsForProject(*sources.project);
  }
  if (const std::shared_ptr<BaseTerminalController> controller = windowController(pane)) {
    sources.titleOverride = controller->titleOverride;
  }
  return sources;
}

TerminalPaletteActions liveActions(const std::shared_ptr<SurfaceViewModel>& pane, PaletteSettingOverrides& overrides,
                                   MainQueue& queue) {
  // The callbacks end up in options that may outlive the pane, so they must not keep it alive.
  const std::weak_ptr<SurfaceViewModel> weak = pane;
  // One runner is shared by the callbacks for splits, folders, commands and the sign-in, and lives
  // as long as any of them. It gets the pane wrapped in a SurfacePalettePane, which holds it
  // weakly, and takes its delays from the main queue.
  const auto runner = std::make_shared<TerminalPaletteRunner>(
      std::make_shared<SurfacePalettePane>(pane),
      [&queue](std::chrono::milliseconds delay, std::function<void()> fn) { queue.postAfter(delay, std::move(fn)); });
  return {
      .performAction =
          [weak](const std::string& action) {
            if (const std::shared_ptr<SurfaceViewModel> alive = weak.lock()) alive->performBindingAction(action);
          },
      .runActionInNewSplit = [runner](const std::string& action) { runner->runActionInNewSplit(action); },
      .focusPane = presentLivePane,
      .openFolderInNewSplit =
          [runner](const std::optional<std::string>& folder) { runner->openFolderInNewSplit(folder); },
      .performMenuItem =
          [&queue](const std::shared_ptr<MenuItem>& item) {
            // Posted rather than called, so the trigger runs from the queue. The item is captured
            // by shared pointer to last until then, and the installed menu is looked up only when
            // the work runs.
            queue.post([item] {
              if (const PaletteMainMenu& menu = PaletteMainMenu::installed(); menu.trigger) menu.trigger(*item);
            });
          },
      .runCommand = [runner](const std::string& command, bool sendReturn) { runner->runCommand(command, sendReturn); },
      .setDefaultFontSize = [&overrides](std::optional<double> size) { overrides.setDefaultFontSize(size); },
      .setTabTitle =
          [weak](std::optional<std::string> title) {
            // Looked up on each run, because the pane may have moved or closed since the option
            // was built.
            const std::shared_ptr<BaseTerminalController> controller = windowController(weak);
            if (controller == nullptr) return;
            // Stored before the window title is updated, so that the update can use the new value.
            controller->titleOverride = std::move(title);
            controller->updateWindowTitle();
          },
      .setTheme = [&overrides](std::optional<std::string> theme) { overrides.setThemeOverride(std::move(theme)); },
      .renameTabWithAI =
          [weak] {
            if (const std::shared_ptr<BaseTerminalController> controller = windowController(weak)) {
              controller->renameTabWithAI();
            }
          },
      .toggleProvenanceOverlay =
          [] { NotificationCenter::shared().post(rawValue(AppEvent::vorlixToggleProvenanceOverlay)); },
      .attachFile =
          [weak] {
            if (const std::shared_ptr<SurfaceViewModel> alive = weak.lock()) attachFilesFromPaneWindow(*alive);
          },
      .signInGitHubWithToken = [runner] { runner->signInGitHubWithToken(); },
  };
}

}  // namespace

// Keeps only a weak reference, so every method below locks it again and does nothing once the pane
// is gone.
SurfacePalettePane::SurfacePalettePane(std::shared_ptr<SurfaceViewModel> pane) : pane_(std::move(pane)) {}

void SurfacePalettePane::sendText(const std::string& text) {
  const std::shared_ptr<SurfaceViewModel> pane = pane_.lock();
  // A live pane can still lack a surface model; the text is then dropped without an error.
  if (pane != nullptr && pane->surfaceModel != nullptr) pane->surfaceModel->sendText(text);
}

void SurfacePalettePane::pressEnter() {
  const std::shared_ptr<SurfaceViewModel> pane = pane_.lock();
  if (pane != nullptr && pane->surfaceModel != nullptr) pressEnterKey(*pane->surfaceModel);
}

void SurfacePalettePane::performBindingAction(const std::string& action) {
  if (const std::shared_ptr<SurfaceViewModel> pane = pane_.lock()) pane->performBindingAction(action);
}

std::shared_ptr<TerminalPalettePane> SurfacePalettePane::splitRight() {
  const std::shared_ptr<SurfaceViewModel> pane = pane_.lock();
  // Both are needed, the pane as the place to split and the controller to do it. A null result
  // tells the caller that there is no new pane to act on.
  const std::shared_ptr<BaseTerminalController> controller = windowController(pane_);
  if (pane == nullptr || controller == nullptr) return nullptr;
  std::shared_ptr<SurfaceViewModel> split = controller->newSplit(*pane, SplitInsertDirection::right);
  if (split == nullptr) return nullptr;
  // The wrapper holds the new pane weakly, so once this returns something else must own it, or the
  // wrapper's methods do nothing.
  return std::make_shared<SurfacePalettePane>(std::move(split));
}

std::vector<CommandOption> liveTerminalPaletteSnapshot(const std::shared_ptr<SurfaceViewModel>& pane,
                                                       const std::shared_ptr<const Config>& config,
                                                       PaletteSettingOverrides& overrides, MainQueue& queue) {
  // The same overrides serve both sides: their values are read now for the sources and written
  // later by the actions.
  return TerminalPaletteOptions::buildSnapshot(liveSources(pane, config, overrides),
                                               liveActions(pane, overrides, queue));
}

std::vector<CommandOption> liveAskAgentOptions(const std::shared_ptr<SurfaceViewModel>& pane,
                                               const std::string& query) {
  // Names are checked against the process-wide index, whose first lookup starts the scan. Until
  // that ends, only builtins count as known here, besides the fixed words that classify checks
  // itself.
  return TerminalPaletteAskAgent::askAgentOptions(
      query, [](std::string_view word) { return TerminalInputCommandIndex::shared().isKnownCommand(word); },
      [weak = std::weak_ptr<SurfaceViewModel>(pane)]() -> const void* {
        // Runs when the option is chosen, so it finds the window the pane has then, or null if the
        // pane has closed.
        const std::shared_ptr<BaseTerminalController> controller = windowController(weak);
        return controller != nullptr ? controller->window() : nullptr;
      });
}

}  // namespace vorlix
