// The Worktree menu: commands on the workspaces of the project in front,
// and a Switch to submenu that lists them. The commands are the terminal
// controller's, reached through the key window; the submenu follows the
// project store.

#include <algorithm>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/core.h>

#include "projects/ProjectStore.h"
#include "shell/AppDelegate.h"
#include "terminal/windows/FrontTerminalWindow.h"
#include "terminal/windows/TerminalController.h"

namespace vorlix {
namespace {

constexpr std::string_view worktree_menu_identifier = "vorlixWorkspaceMenu";
constexpr KeyModifiers worktree_modifiers{.control = true, .command = true};
constexpr std::size_t numbered_workspaces = 9;

struct WorktreeCommand {
  std::string_view title;
  std::string_view action;
  // None: no key equivalent.
  std::string_view key;
  std::string_view symbol;
};

constexpr WorktreeCommand new_worktree = {"New Worktree…", "newWorkspace:", "n", "plus.square.on.square"};
constexpr WorktreeCommand stepping_commands[] = {
    {"Next Worktree", "nextWorkspace:", "]", ""},
    {"Previous Worktree", "previousWorkspace:", "[", ""},
};
constexpr WorktreeCommand manage_worktrees = {"Manage Worktrees…", "manageWorkspaces:", "", "square.stack.3d.up"};

std::optional<KeyboardShortcut> worktreeShortcut(std::string_view key) {
  return linuxShortcut(KeyboardShortcut{KeyEquivalent(std::string(key)), worktree_modifiers});
}

std::shared_ptr<MenuItem> commandItem(const WorktreeCommand& command) {
  std::shared_ptr<MenuItem> item = MenuItem::make({.title = std::string(command.title),
                                                   .action = std::string(command.action)});
  if (!command.key.empty()) item->keyEquivalent = worktreeShortcut(command.key);
  if (!command.symbol.empty()) item->symbolName = std::string(command.symbol);
  return item;
}

// What of a project the submenu shows: which workspace is active and each
// workspace's name and branch; other fields (an icon) change nothing here.
// Kept as fields, not joined into one text, so that a name and a branch
// never run together ("ab" and "c", "a" and "bc").
struct WorkspaceSignature {
  UUID id;
  std::string name;
  std::optional<std::string> branch;

  friend bool operator==(const WorkspaceSignature&, const WorkspaceSignature&) = default;
};

struct ProjectSignature {
  UUID id;
  std::optional<UUID> activeWorkspaceId;
  std::vector<WorkspaceSignature> workspaces;

  friend bool operator==(const ProjectSignature&, const ProjectSignature&) = default;
};

std::vector<ProjectSignature> projectSignatures(const std::vector<TerminalProject>& projects) {
  std::vector<ProjectSignature> signatures;
  for (const TerminalProject& project : projects) {
    ProjectSignature& signature = signatures.emplace_back(project.id, project.activeWorkspaceId);
    for (const ProjectWorkspace& workspace : project.workspaces.value_or(std::vector<ProjectWorkspace>{})) {
      signature.workspaces.push_back({workspace.id, workspace.name, workspace.branch});
    }
  }
  return signatures;
}

// Calls `then` for each value whose key differs from the last one's, the
// first value included.
template <class Value, class Key>
std::function<void(const Value&)> onNewKey(Key (*key)(const Value&), std::function<void()> then) {
  return [key, then = std::move(then), last = std::optional<Key>()](const Value& value) mutable {
    Key now = key(value);
    if (last && *last == now) return;
    last = std::move(now);
    then();
  };
}

std::optional<UUID> sameId(const std::optional<UUID>& id) { return id; }

// The project of the terminal window in front, else (no such window, the
// quick terminal, a window of no project) the store's current one.
std::optional<UUID> frontProjectId(const ProjectStore& store) {
  if (const PlatformWindow* const window = frontTerminalWindow()) {
    const BaseTerminalController* const front = BaseTerminalController::controllerOf(*window);
    if (const auto* const controller = dynamic_cast<const TerminalController*>(front)) {
      if (const std::optional<UUID>& id = controller->projectScope().projectId.get()) return id;
    }
  }
  return store.currentProjectId.get();
}

std::string workspaceTitle(const ProjectWorkspace& workspace) {
  return workspace.branch ? fmt::format("{} — {}", workspace.name, *workspace.branch) : workspace.name;
}

}  // namespace

void AppDelegate::installWorktreeMenu() {
  Menu& root = mainMenu().root();
  if (std::ranges::any_of(root.items, [](const auto& item) { return item->identifier == worktree_menu_identifier; })) {
    return;
  }
  workspaceSwitchMenu = std::make_shared<Menu>(Menu{.title = "Switch to"});
  auto menu = std::make_shared<Menu>(Menu{.title = "Worktree"});
  menu->items.push_back(commandItem(new_worktree));
  menu->items.push_back(
      MenuItem::make({.title = "Switch to", .submenu = workspaceSwitchMenu, .symbolName = "arrow.triangle.branch"}));
  std::ranges::transform(stepping_commands, std::back_inserter(menu->items), commandItem);
  menu->addSeparator();
  menu->items.push_back(commandItem(manage_worktrees));

  const auto window = std::ranges::find_if(
      root.items, [](const auto& item) { return item->submenu != nullptr && item->submenu->title == "Window"; });
  root.items.insert(window, MenuItem::make({.identifier = std::string(worktree_menu_identifier),
                                            .title = "Worktree",
                                            .submenu = std::move(menu)}));
  rebuildWorktreeSwitchMenu();
  observeProjectsForWorktreeMenu();
}

void AppDelegate::rebuildWorktreeSwitchMenu() {
  if (!workspaceSwitchMenu) return;
  Menu& menu = *workspaceSwitchMenu;
  menu.items.clear();
  const ProjectStore& store = projectStore();
  const std::optional<UUID> id = frontProjectId(store);
  const std::vector<TerminalProject>& projects = store.projects.get();
  const auto project = id ? std::ranges::find(projects, *id, &TerminalProject::id) : projects.end();
  if (project != projects.end() && project->workspaces && !project->workspaces->empty()) {
    for (const ProjectWorkspace& workspace : *project->workspaces) {
      MenuItem& item = menu.add({.title = workspaceTitle(workspace),
                                 .action = "switchToWorkspace:",
                                 .representedObject = workspace.id});
      const std::size_t number = menu.items.size();
      if (number <= numbered_workspaces) item.keyEquivalent = worktreeShortcut(std::to_string(number));
    }
  } else {
    // Names the keys New Worktree… has in this build.
    menu.add({.title = fmt::format("No Worktrees — Create One with {}",
                                   worktreeShortcut(new_worktree.key)->symbolString()),
              .enabled = false});
  }
  menuDidChange();
}

// Both deliver on a later main-queue turn, after the store's change is
// complete, and only while the delegate lives.
void AppDelegate::observeProjectsForWorktreeMenu() {
  ProjectStore& store = projectStore();
  const auto rebuildLater = [delegate = weak_from_this(), &queue = nimbrel->queue()] {
    queue.post([delegate] {
      if (const std::shared_ptr<AppDelegate> alive = delegate.lock()) alive->rebuildWorktreeSwitchMenu();
    });
  };
  workspaceMenuCancellables.push_back(store.projects.observe(onNewKey(&projectSignatures, rebuildLater)));
  workspaceMenuCancellables.push_back(store.currentProjectId.observe(onNewKey(&sameId, rebuildLater)));
}

ProjectStore& AppDelegate::projectStore() const {
  return project_store_ != nullptr ? *project_store_ : ProjectStore::shared();
}

}  // namespace vorlix
