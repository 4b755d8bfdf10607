/*
 * Builds the add menu as a list of entries from a snapshot of the sidebar and a set of callbacks.
 * `RailAddMenuModel::forSidebar` copies the current project, recent folders and saved sessions out
 * of the sidebar model and pairs them with actions that hold that model weakly. `entries` then
 * turns the snapshot into items, dividers and submenus, binding an id into the items whose action
 * takes one. An empty callback gives a disabled item, so the presenters present when the actions
 * are made decide which project items can be chosen.
 */
#include "terminal/sidebar/RailAddMenuModel.h"

#include <utility>

#include "base/LocalizedText.h"
#include "terminal/sidebar/ProjectPresenters.h"
#include "terminal/sidebar/TerminalSidebarViewModel.h"

namespace vorlix {
namespace {

using Entry = ProjectMenuEntry;

Entry railItem(std::string title, std::function<void()> perform) {
  // Read before the move below: fields are initialised in order, so testing `perform` after
  // `.perform` has taken it would look at a moved-from function, whose state is unspecified.
  const bool enabled = static_cast<bool>(perform);
  return Entry{.title = std::move(title), .perform = std::move(perform), .enabled = enabled};
}

// An item of an action that takes an id; disabled without the action.
Entry railItemFor(std::string title, const std::function<void(const UUID&)>& action, const UUID& id) {
  // The empty action has to be caught here: a lambda around it would itself be a non-empty
  // function, so the item would look enabled and throw `std::bad_function_call` when chosen. The
  // lambda copies both action and id, so the entry does not depend on the list it was built from.
  return railItem(std::move(title), action ? std::function<void()>([action, id] { action(id); }) : nullptr);
}

Entry railDivider() { return Entry{.kind = Entry::Kind::separator}; }

Entry railSubmenu(std::string title, std::vector<Entry> items) {
  return Entry{.kind = Entry::Kind::submenu, .title = std::move(title), .items = std::move(items)};
}

std::vector<Entry> recentFolderRailItems(const std::vector<RecentFolder>& folders, const RailAddMenuActions& actions) {
  std::vector<Entry> items;
  for (const RecentFolder& folder : folders) {
    Entry item = railItemFor(folder.displayName(), actions.openRecentFolder, folder.id);
    item.tooltip = folder.path;
    items.push_back(std::move(item));
  }
  items.push_back(railDivider());
  items.push_back(railItem(localizedText("Clear", "Clear"), actions.clearRecentFolders));
  return items;
}

std::vector<Entry> sessionRailItems(const std::vector<TerminalSession>& sessions,
                                    const std::function<void(const UUID&)>& action) {
  std::vector<Entry> items;
  for (const TerminalSession& session : sessions) items.push_back(railItemFor(session.name, action, session.id));
  return items;
}

using SidebarModel = TerminalSidebarViewModel;
using WeakSidebarModel = std::weak_ptr<SidebarModel>;

// Runs `work` on the model while it is alive.
std::function<void()> onSidebarModel(const WeakSidebarModel& weak, std::function<void(SidebarModel&)> work) {
  // The locked pointer keeps the model alive until `work` returns, even if `work` makes the last
  // other owner let go. With the model gone, the call does nothing.
  return [weak, work = std::move(work)] {
    if (const std::shared_ptr<SidebarModel> model = weak.lock()) work(*model);
  };
}

std::function<void(const UUID&)> onSidebarModelWithId(const WeakSidebarModel& weak,
                                                      std::function<void(SidebarModel&, const UUID&)> work) {
  return [weak, work = std::move(work)](const UUID& id) {
    if (const std::shared_ptr<SidebarModel> model = weak.lock()) work(*model, id);
  };
}

}  // namespace

// `presenters` is captured by reference, so that object must outlive the returned actions and the
// menu entries that copy them.
RailAddMenuActions RailAddMenuActions::forSidebar(std::weak_ptr<TerminalSidebarViewModel> model,
                                                  ProjectPresenters& presenters) {
  // These seven depend on the model alone, so they are set unconditionally and their items show
  // enabled.
  RailAddMenuActions actions{
      .newTab = onSidebarModel(model, [](SidebarModel& m) { m.newTab(); }),
      .newWindow = onSidebarModel(model, [](SidebarModel& m) { m.newWindow(); }),
      .openRecentFolder = onSidebarModelWithId(model, [](SidebarModel& m, const UUID& id) { m.openRecentFolder(id); }),
      .clearRecentFolders = onSidebarModel(model, [](SidebarModel& m) { m.clearRecentFolders(); }),
      .saveWorkspace = onSidebarModel(model, [](SidebarModel& m) { m.captureSession(); }),
      .openWorkspace = onSidebarModelWithId(model, [](SidebarModel& m, const UUID& id) { m.openSavedSession(id); }),
      .deleteWorkspace = onSidebarModelWithId(model, [](SidebarModel& m, const UUID& id) { m.deleteSavedSession(id); }),
  };
  // Without its presenter an entry stays disabled. A presenter removed
  // after the menu was built is looked for again when chosen.
  if (presenters.newProject) {
    // The inner callback captures the weak pointer again rather than `m`: the sheet may finish
    // long after this call, when the lock taken for it has ended.
    actions.newProject = onSidebarModel(model, [&presenters, model](SidebarModel& m) {
      if (!presenters.newProject) return;
      presenters.newProject(m.hostWindow(), [model](NewProjectChoice choice) {
        if (const std::shared_ptr<SidebarModel> alive = model.lock()) {
          alive->createProjectFromNewProjectSheet(choice.folder, choice.name, choice.browserURL);
        }
      });
    });
  }
  if (presenters.linkGitHub) {
    actions.linkGitHub = onSidebarModel(model, [&presenters, model](SidebarModel& m) {
      if (!presenters.linkGitHub) return;
      // The presenter reports name then folder, while the call below passes folder then name; both
      // are strings, so a swap would compile unnoticed.
      presenters.linkGitHub(m.hostWindow(), [model](std::string name, std::string folder) {
        if (const std::shared_ptr<SidebarModel> alive = model.lock())
          alive->createProjectFromLinkedRepository(folder, name);
      });
    });
  }
  if (presenters.projectOrder) {
    actions.projectOrder = onSidebarModel(model, [&presenters](SidebarModel& m) {
      if (presenters.projectOrder) presenters.projectOrder(m.hostWindow());
    });
  }
  if (presenters.projectSettings) {
    actions.projectSettings = onSidebarModelWithId(model, [&presenters](SidebarModel& m, const UUID& id) {
      if (presenters.projectSettings) presenters.projectSettings(id, m.hostWindow());
    });
  }
  if (presenters.projectSearch) {
    actions.findInProject = onSidebarModel(model, [&presenters](SidebarModel& m) {
      if (presenters.projectSearch) presenters.projectSearch(m.hostWindow());
    });
  }
  return actions;
}

RailAddMenuModel RailAddMenuModel::forSidebar(const std::shared_ptr<TerminalSidebarViewModel>& model,
                                              ProjectPresenters& presenters) {
  // Reads through `model` at once, so it must not be null. The values are copies, and a later
  // change in the sidebar needs a new menu model.
  return {model->currentProjectId.get(), model->recentFolders.get(), model->savedSessions.get(),
          RailAddMenuActions::forSidebar(model, presenters)};
}

std::vector<ProjectMenuEntry> RailAddMenuModel::entries() const {
  std::vector<Entry> entries{
      railItem(localizedText("sidebar.rail.newTab", "New Tab"), actions.newTab),
      railItem(localizedText("sidebar.rail.newWindow", "New Window"), actions.newWindow),
      railDivider(),
      railItem(localizedText("sidebar.rail.newProject", "New Project"), actions.newProject),
      railItem(localizedText("sidebar.rail.linkGitHub", "From GitHub\u2026"), actions.linkGitHub),
      railItem(localizedText("sidebar.rail.projectOrder", "Project Order\u2026"), actions.projectOrder),
  };
  if (currentProjectId) {
    // The project as it was when the menu was built.
    entries.push_back(railItemFor(localizedText("Project Settings\u2026", "Project Settings\u2026"),
                                  actions.projectSettings, *currentProjectId));
    entries.push_back(railItem(localizedText("Find in Project\u2026", "Find in Project\u2026"), actions.findInProject));
  }
  if (!recentFolders.empty()) {
    entries.push_back(railDivider());
    entries.push_back(
        railSubmenu(localizedText("Recent Folders", "Recent Folders"), recentFolderRailItems(recentFolders, actions)));
  }
  // This divider is unconditional: it closes the Recent Folders block when there is one and the
  // project block otherwise.
  entries.push_back(railDivider());
  entries.push_back(railItem(localizedText("Save Workspace\u2026", "Save Workspace\u2026"), actions.saveWorkspace));
  // Open and Delete list the same sessions in the same order and differ just in the action bound
  // to each id.
  if (!savedSessions.empty()) {
    entries.push_back(railSubmenu(localizedText("Open Workspace", "Open Workspace"),
                                  sessionRailItems(savedSessions, actions.openWorkspace)));
    entries.push_back(railSubmenu(localizedText("Delete Workspace", "Delete Workspace"),
                                  sessionRailItems(savedSessions, actions.deleteWorkspace)));
  }
  return entries;
}

}  // namespace vorlix
