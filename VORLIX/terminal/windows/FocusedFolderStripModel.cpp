/*
 * Works out what the strip shows and does from the inputs given at construction, asking projects,
 * controllers and services again on each call. For display, the path is matched against project
 * folders to find a branch, and panes are labelled from their number, title and folder. For
 * commands, paneMenu builds items that carry selectors, perform takes the chosen one, and
 * sendMenuAction focuses the target before offering the selector to the pane, its controller and
 * the application in turn. The prompt functions are static and talk to the core surface directly,
 * after idleAtPrompt has agreed.
 */
#include "terminal/windows/FocusedFolderStripModel.h"

#include <nimbrel/nimbrel.h>

#include <filesystem>
#include <system_error>
#include <utility>

#include "base/AsciiText.h"
#include "base/Logger.h"
#include "base/TextPreview.h"
#include "bridge/OpenURL.h"
#include "bridge/SurfaceCommands.h"
#include "bridge/SurfaceViewModel.h"
#include "platform/FileManager.h"
#include "platform/Pasteboard.h"
#include "platform/SystemSound.h"
#include "terminal/splits/PaneNumberingStore.h"
#include "terminal/windows/ControllerActions.h"
#include "terminal/windows/ProjectDirectory.h"
#include "terminal/windows/TerminalController.h"
#include "terminal/windows/WindowServices.h"

namespace vorlix {
namespace {

constexpr Logger strip_log{"FocusedFolderStrip"};

constexpr std::size_t pane_title_limit = 44;
constexpr std::string_view attach_action = "attachFileToTerminal";
constexpr std::string_view cloud_title = "Move to Cloud…";
constexpr std::string_view cloud_unpaired_title = "Move to Cloud… (pair with the VORLIX service under Settings → Remote)";

// The character after the prefix must be a slash, so "/srv/www/site" is within "/srv/www" but
// "/srv/www2" is not. Both sides are compared as text; links and ".." are not resolved.
bool isWithin(std::string_view path, std::string_view folder) {
  return path == folder || (path.starts_with(folder) && path.size() > folder.size() && path[folder.size()] == '/');
}

// With the home "/home/u", "~/www" becomes "/home/u/www": substr(1) drops the tilde and keeps the
// slash. A form such as "~other" is returned unchanged.
std::string expandedTilde(const std::string& folder, const std::string& home) {
  if (folder == "~") return home;
  if (folder.starts_with("~/")) return home + folder.substr(1);
  return folder;
}

// The folder a project's panes work in: its active workspace's, else its own.
std::optional<std::string> projectFolder(const TerminalProject& project) {
  // An active workspace decides alone: if its folder is empty, the project's own is not tried and
  // gitBranchLabel skips the project.
  if (const std::optional<ProjectWorkspace> workspace = project.activeWorkspace()) return workspace->folderPath;
  return project.folderPath;
}

// Idle at a shell prompt, as the shell's prompt marks tell the core.
bool idleAtPrompt(const SurfaceViewModel& pane) {
  // The null test comes first so that the core is not asked about a pane without a surface.
  return pane.surface() != nullptr && nimbrel_surface_cursor_at_prompt(pane.surface());
}

// "www" of "/srv/www/"; "/" of "/".
std::string lastComponent(std::string_view path) {
  while (path.size() > 1 && path.ends_with('/')) path.remove_suffix(1);
  const std::size_t slash = path.rfind('/');
  // Without the size test "/" would give an empty name, and paneTitle would show "Pane" for a
  // shell at the root.
  return std::string(slash == std::string_view::npos || path.size() == 1 ? path : path.substr(slash + 1));
}

MenuItem actionItem(std::string title, std::string action) {
  return MenuItem{.title = std::move(title), .action = std::move(action)};
}

}  // namespace

// The project directory and the services are kept by pointer and reference, not owned, so both
// must outlive the model. The target and panes are shared and stay alive with it.
FocusedFolderStripModel::FocusedFolderStripModel(Inputs inputs, const ProjectDirectory* projects,
                                                 WindowServices& services, std::string home)
    : inputs_(std::move(inputs)), projects_(projects), services_(services), home_(std::move(home)) {}

bool FocusedFolderStripModel::isPresent() const { return hasPath() || inputs_.target != nullptr; }

std::string FocusedFolderStripModel::displayPath() const {
  if (!hasPath()) return {};
  const std::string& path = *inputs_.path;
  // An empty home would count as a prefix of any absolute path and turn "/srv" into "~/srv".
  if (home_.empty()) return path;
  if (path == home_) return "~";
  if (isWithin(path, home_)) return "~" + path.substr(home_.size());
  return path;
}

std::optional<std::string> FocusedFolderStripModel::gitBranchLabel() const {
  if (!hasPath() || projects_ == nullptr) return std::nullopt;
  // Kept in a local for the whole function, because innermost points into it.
  const std::vector<TerminalProject> projects = projects_->projects();
  const TerminalProject* innermost = nullptr;
  std::size_t innermost_length = 0;
  for (const TerminalProject& project : projects) {
    const std::optional<std::string> folder = projectFolder(project);
    if (!folder || folder->empty()) continue;
    const std::string expanded = expandedTilde(*folder, home_);
    if (!isWithin(*inputs_.path, expanded)) continue;
    // The longest matching folder is the innermost. For "/srv/www/site", a project at "/srv" (4
    // characters) gives way to one at "/srv/www" (8). On equal lengths the earlier project stays.
    if (innermost == nullptr || expanded.size() > innermost_length) {
      innermost = &project;
      innermost_length = expanded.size();
    }
  }
  if (innermost == nullptr) return std::nullopt;
  std::optional<ProjectGitSnapshot> snapshot;
  // The active workspace may have a checkout of its own, so its snapshot is tried first; the
  // project's is used when there is none.
  if (innermost->activeWorkspaceId) snapshot = projects_->workspaceGitSnapshot(*innermost->activeWorkspaceId);
  if (!snapshot) snapshot = projects_->gitSnapshot(innermost->id);
  if (!snapshot || !snapshot->branch || snapshot->branch->empty()) return std::nullopt;
  return *snapshot->branch + (snapshot->isDirty ? "*" : "");
}

std::string FocusedFolderStripModel::folderToolTip() const {
  std::string tip = inputs_.path.value_or("");
  if (const std::optional<std::string> branch = gitBranchLabel()) tip += " — " + *branch;
  return tip;
}

// None while the pane has no controller, its controller has no window, or the window's numbering
// does not hold the pane. Callers then leave the number out.
std::optional<int> FocusedFolderStripModel::paneNumber(const SurfaceViewModel& pane) const {
  const std::shared_ptr<BaseTerminalController> controller = BaseTerminalController::controllerForView(pane);
  const PlatformWindow* const window = controller != nullptr ? controller->window() : nullptr;
  if (window == nullptr) return std::nullopt;
  const PaneNumberingStore::Numbering& numbers = PaneNumberingStore::shared().numbers(*window);
  const auto found = numbers.find(&pane);
  if (found == numbers.end()) return std::nullopt;
  return found->second;
}

std::string FocusedFolderStripModel::attachHelpText() const {
  std::string text = "Attach a file — types its path into ";
  // A number helps only among several panes; with one, the lookup is skipped and the text says
  // "this pane".
  const std::optional<int> number =
      inputs_.panes.size() > 1 && inputs_.target != nullptr ? paneNumber(*inputs_.target) : std::nullopt;
  text += number ? "pane " + std::to_string(*number) + " (the focused one)" : "this pane";
  for (const WindowShortcut& shortcut : services_.customShortcuts()) {
    if (shortcut.action != attach_action || !shortcut.enabled) continue;
    if (!shortcut.triggerDisplay.empty()) text += " · " + shortcut.triggerDisplay;
    // The first enabled shortcut for the action ends the search, even when it has no text to show.
    // Disabled ones are passed over.
    break;
  }
  return text;
}

// The limit applies to the pane's own title; the number and the check mark come on top of it. Pane
// 3 with a blank title in "/srv/www/" and the mark set reads "3: www ✓".
std::string FocusedFolderStripModel::paneTitle(const SurfaceViewModel& pane, bool markFocused) const {
  std::string title;
  if (const std::optional<int> number = paneNumber(pane)) title = std::to_string(*number) + ": ";
  const std::string_view own = trimmedWhiteSpace(pane.titleState.title.get());
  if (!own.empty()) {
    title += truncateWithEllipsis(own, static_cast<int>(pane_title_limit), false, true);
  } else {
    const std::string folder = lastComponent(pane.pwd.get().value_or(""));
    title += folder.empty() ? "Pane" : folder;
  }
  if (markFocused) title += " ✓";
  return title;
}

std::shared_ptr<Menu> FocusedFolderStripModel::paneMenu() const {
  auto menu = std::make_shared<Menu>();
  if (inputs_.target == nullptr) return menu;
  const std::shared_ptr<BaseTerminalController> owner = BaseTerminalController::controllerForView(*inputs_.target);
  // Null for a window run by another kind of controller. The layout, broadcast and tab items are
  // then left out, as those selectors are answered by TerminalController's actions.
  const auto* const controller = dynamic_cast<const TerminalController*>(owner.get());
  const bool several = inputs_.panes.size() > 1;

  menu->add(actionItem("Split Right", "splitRight:"));
  menu->add(actionItem("Split Down", "splitDown:"));
  auto other_way = std::make_shared<Menu>(Menu{.title = "Split Other Way"});
  other_way->add(actionItem("Split Left", "splitLeft:"));
  other_way->add(actionItem("Split Up", "splitUp:"));
  menu->add({.title = "Split Other Way", .submenu = std::move(other_way)});
  menu->addSeparator();
  menu->add(actionItem("New Tab", "newTab:"));
  menu->add(actionItem("New Window", "newWindow:"));
  if (controller != nullptr) menu->add(actionItem("Choose Layout…", "showLayoutPicker:"));
  menu->addSeparator();
  const bool paired = services_.remoteDeviceTokenExists();
  MenuItem& cloud =
      menu->add(actionItem(std::string(paired ? cloud_title : cloud_unpaired_title), std::string(actionMoveToCloud)));
  // Switched off rather than left out while unpaired, so the longer title can say what is needed.
  // perform ignores disabled items, so choosing it has no effect.
  cloud.enabled = paired;
  if (several) {
    menu->addSeparator();
    menu->add(actionItem("Zoom Pane", "splitZoom:"));
    menu->add(actionItem("Equalize Panes", "equalizeSplits:"));
    if (controller != nullptr) {
      menu->add(actionItem(controller->isBroadcastingInput() ? "Stop Typing Into Every Pane" : "Type Into Every Pane",
                           "toggleBroadcastInput:"));
    }
  }
  menu->addSeparator();
  // In a terminal window with a single pane, Close Tab stands alone; other controllers get Close
  // Pane even for one pane, since they have no tab item.
  if (several || controller == nullptr) menu->add(actionItem("Close Pane", "close:"));
  if (controller != nullptr) menu->add(actionItem("Close Tab", "closeTab:"));
  return menu;
}

void FocusedFolderStripModel::perform(const MenuItem& item,
                                      const std::function<void(SurfaceViewModel&)>& makeFirstResponder,
                                      const std::function<bool(std::string_view)>& application) const {
  if (!item.action || !item.enabled || inputs_.target == nullptr) return;
  // Handled before sendMenuAction, so this item neither moves the focus nor reaches the
  // responders.
  if (*item.action == actionMoveToCloud) return services_.moveSurfaceToCloud(*inputs_.target);
  sendMenuAction(*item.action, makeFirstResponder, application);
}

bool FocusedFolderStripModel::sendMenuAction(std::string_view selector,
                                             const std::function<void(SurfaceViewModel&)>& makeFirstResponder,
                                             const std::function<bool(std::string_view)>& application) const {
  // Held: the action may close the pane or its window.
  const std::shared_ptr<SurfaceViewModel> target = inputs_.target;
  if (target == nullptr) return false;
  // Must come before the action: controller actions such as "newTab:" work on the controller's
  // focused pane and are not told which pane the strip meant.
  if (makeFirstResponder) makeFirstResponder(*target);
  // The first taker is final. If the pane answers the selector but performing it returns false,
  // that false is returned and the controller is not tried.
  if (answersSurfaceAction(*target, selector)) return performSurfaceAction(*target, selector);
  if (const std::shared_ptr<BaseTerminalController> owner = BaseTerminalController::controllerForView(*target)) {
    auto* const controller = dynamic_cast<TerminalController*>(owner.get());
    if (controller != nullptr && ControllerActions::answers(selector)) {
      return ControllerActions::perform(*controller, selector);
    }
    // Reached for other controllers only; for a TerminalController the answers call above already
    // covers the base menu actions.
    if (controller == nullptr && BaseTerminalController::answersMenuAction(selector)) {
      return owner->performMenuAction(selector);
    }
  }
  return application && application(selector);
}

void FocusedFolderStripModel::copyPromptInput(SurfaceViewModel& pane, Pasteboard& pasteboard) {
  if (!idleAtPrompt(pane)) return;
  nimbrel_text_s text{};
  if (!nimbrel_surface_read_cursor_line(pane.surface(), &text)) return;
  // The text belongs to the core, so it is copied by length and then released. The release comes
  // before the empty test, so that early return frees it too.
  const std::string typed(text.text, text.text_len);
  nimbrel_surface_free_text(pane.surface(), &text);
  if (typed.empty()) return;
  // Cleared only once there is something to store; an earlier return leaves the clipboard as it
  // was.
  pasteboard.clear();
  pasteboard.setString(typed);
}

void FocusedFolderStripModel::clearPromptInput(SurfaceViewModel& pane) {
  if (!idleAtPrompt(pane)) return;
  // Written as they are: typed as text, a paste would turn both controls
  // into spaces.
  constexpr std::string_view controls = "\x05\x15";
  nimbrel_surface_write_raw(pane.surface(), controls.data(), controls.size());
}

void FocusedFolderStripModel::revealInFileManager(const std::string& path, URLOpener* opener) {
  if (FileManager::shared().showItems({fileURL(path)})) return;
  static bool told = false;
  // exchange returns the previous value, so the notice is logged once per run while the parent
  // folder is opened each time.
  if (!std::exchange(told, true)) strip_log.notice("file manager has no ShowItems; opened the parent folder");
  if (opener != nullptr) opener->openWithDefaultHandler(fileURL(std::filesystem::path(path).parent_path()));
}

bool FocusedFolderStripModel::openFolder(const std::string& path, URLOpener* opener) {
  std::error_code error;
  // With an error code, a path that cannot be examined counts as not a folder instead of throwing.
  // A missing opener ends the same way, with a beep and false.
  if (opener == nullptr || !std::filesystem::is_directory(path, error)) {
    SystemSound::playBeep();
    strip_log.notice("not a folder; not opened: {}", path);
    return false;
  }
  opener->openWithDefaultHandler(fileURL(path));
  return true;
}

}  // namespace vorlix
