/*
 * Checks the add menu in two ways: first on hand-made models, then over a sidebar model from the
 * test desktop. The hand-made part compares the whole menu as indented text lines and runs single
 * callbacks. The sidebar part rebuilds the menu after a session is deleted, since a built menu is
 * a snapshot, and lets the desktop settle before looking again.
 */
#include "terminal/sidebar/RailAddMenuModel.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "terminal/sidebar/ProjectPresenters.h"
#include "terminal/testing/SidebarDesktop.h"

namespace vorlix {
namespace {

using Entry = ProjectMenuEntry;

const UUID projectId = *UUID::fromString("11111111-2222-4333-8444-555555555555");

// A menu as lines: an item's title, "---" for a divider, a submenu's title
// followed by its entries indented.
std::vector<std::string> outline(const std::vector<Entry>& entries, const std::string& indent = "") {
  std::vector<std::string> lines;
  for (const Entry& entry : entries) {
    lines.push_back(indent + (entry.kind == Entry::Kind::separator ? "---" : entry.title));
    if (entry.kind == Entry::Kind::submenu) {
      // Each level adds two spaces, so the folder "app" inside Recent Folders gives "  app". The
      // lines can be moved out because the returned vector is a temporary of this loop.
      for (std::string& line : outline(entry.items, indent + "  ")) lines.push_back(std::move(line));
    }
  }
  return lines;
}

RecentFolder folder(std::string path) { return RecentFolder{.id = UUID(), .path = std::move(path)}; }

TerminalSession session(std::string name) {
  TerminalSession saved;
  saved.id = UUID();
  saved.name = std::move(name);
  return saved;
}

// Searches one level by exact title and returns the first match, or null. The pointer reaches into
// `entries`, so callers keep the vector in a named variable while they use it.
const Entry* find(const std::vector<Entry>& entries, const std::string& title) {
  for (const Entry& entry : entries) {
    if (entry.title == title) return &entry;
  }
  return nullptr;
}

TEST(RailAddMenuModel, EntriesAppearWithWhatTheyNeed) {
  struct Case {
    const char* why;
    RailAddMenuModel model;
    std::vector<std::string> outline;
  };
  const std::vector<std::string> head{"New Tab",     "New Window",        "---",
                                      "New Project", "From GitHub\u2026", "Project Order\u2026"};
  const auto with = [&head](std::vector<std::string> rest) {
    std::vector<std::string> lines = head;
    lines.insert(lines.end(), rest.begin(), rest.end());
    return lines;
  };
  // The folder "/" is listed as "/" because its last component is empty and the display name falls
  // back to the whole path.
  const Case cases[] = {
      {"nothing current, no folders, no sessions", {}, with({"---", "Save Workspace\u2026"})},
      {"a current project adds its settings and search right after the order",
       {.currentProjectId = projectId},
       with({"Project Settings\u2026", "Find in Project\u2026", "---", "Save Workspace\u2026"})},
      {"recent folders come before the divider above saving, ending in Clear",
       {.recentFolders = {folder("/src/app"), folder("/")}},
       with({"---", "Recent Folders", "  app", "  /", "  ---", "  Clear", "---", "Save Workspace\u2026"})},
      {"saved sessions add both workspace submenus, in list order",
       {.savedSessions = {session("Morning"), session("Review")}},
       with({"---", "Save Workspace\u2026", "Open Workspace", "  Morning", "  Review", "Delete Workspace", "  Morning",
             "  Review"})},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.why);
    EXPECT_EQ(outline(row.model.entries()), row.outline);
  }
}

TEST(RailAddMenuModel, RecentFoldersShowTheirFullPathAsTooltip) {
  const RailAddMenuModel model{.recentFolders = {folder("/src/app"), folder("/home/u/notes/")}};
  const std::vector<Entry> entries = model.entries();
  const Entry* const recent = find(entries, "Recent Folders");
  ASSERT_NE(recent, nullptr);
  // Two folders, the divider and Clear make four, which puts Clear at index 3.
  ASSERT_EQ(recent->items.size(), 4U);
  EXPECT_EQ(recent->items[0].tooltip, "/src/app");
  // The trailing slash stays: the tooltip is the stored path, which the menu does not standardise.
  EXPECT_EQ(recent->items[1].tooltip, "/home/u/notes/");
  EXPECT_FALSE(recent->items[3].tooltip.has_value()) << "Clear";
}

TEST(RailAddMenuModel, AnActionWithoutItsPresenterIsShownDisabled) {
  RailAddMenuModel model{.currentProjectId = projectId};
  // Builds the menu afresh and returns a copied bool, so nothing points into the entries once they
  // are destroyed. The title must be in the menu, since the result of `find` is used directly.
  const auto enabled = [&model](const std::string& title) {
    const std::vector<Entry> entries = model.entries();
    return find(entries, title)->enabled;
  };
  EXPECT_FALSE(enabled("Find in Project\u2026"));
  EXPECT_FALSE(enabled("Project Settings\u2026"));
  std::optional<UUID> settingsFor;
  int searches = 0;
  model.actions.projectSettings = [&](const UUID& id) { settingsFor = id; };
  model.actions.findInProject = [&] { ++searches; };
  // Built after the two callbacks are set, because an entry copies its action when it is made.
  const std::vector<Entry> entries = model.entries();
  find(entries, "Project Settings\u2026")->perform();
  find(entries, "Find in Project\u2026")->perform();
  EXPECT_EQ(settingsFor, projectId) << "the project current when the menu was built";
  EXPECT_EQ(searches, 1);
}

// Over a window's real sidebar model and its session store.
struct RailAddMenuOverSidebar : ::testing::Test {
  void SetUp() override {
    desktop.activityOf = [](const std::shared_ptr<BaseTerminalController>&) { return nullptr; };
    // The single tab's view is what the sidebar is attached to, and so the host window a presenter
    // is expected to receive.
    tabs = desktop.tabs(1);
    model = desktop.model();
    testing::SidebarDesktop::attach(*model, &desktop.view(tabs[0]));
    desktop.settle();
  }
  // The menu model is a temporary, but the entries stay usable: their callbacks hold copies of the
  // actions, which refer to the sidebar model weakly and to the fixture's `presenters` by
  // reference.
  std::vector<Entry> entries() { return RailAddMenuModel::forSidebar(model, presenters).entries(); }

  testing::SidebarDesktop desktop;
  std::vector<std::shared_ptr<TerminalController>> tabs;
  std::shared_ptr<TerminalSidebarViewModel> model;
  ProjectPresenters presenters;
};

TEST_F(RailAddMenuOverSidebar, DeletingTheLastSessionRemovesBothWorkspaceSubmenus) {
  ASSERT_TRUE(desktop.sessions.saveNamedSession("Morning"));
  ASSERT_TRUE(desktop.sessions.saveNamedSession("Review"));
  desktop.settle();
  // With two sessions the passes expect 2 then 1 items under Delete Workspace, and 1 then 0 under
  // Open Workspace. The final 0 stands for an absent submenu, since none is added for an empty
  // list.
  for (int left = 2; left > 0; --left) {
    const std::vector<Entry> before = entries();
    const Entry* const remove = find(before, "Delete Workspace");
    ASSERT_NE(remove, nullptr);
    ASSERT_EQ(remove->items.size(), static_cast<std::size_t>(left));
    remove->items.front().perform();
    desktop.settle();
    const std::vector<Entry> after = entries();
    const Entry* const open = find(after, "Open Workspace");
    EXPECT_EQ(open != nullptr ? open->items.size() : 0U, static_cast<std::size_t>(left - 1))
        << "gone from the other submenu too";
  }
  const std::vector<Entry> last = entries();
  EXPECT_EQ(find(last, "Delete Workspace"), nullptr);
  EXPECT_EQ(find(last, "Open Workspace"), nullptr);
  EXPECT_TRUE(desktop.sessions.named.get().empty());
}

TEST_F(RailAddMenuOverSidebar, ASheetThatFinishesAfterTheSidebarIsGoneAddsNothing) {
  std::function<void(NewProjectChoice)> finish;
  PlatformWindow* shownOn = nullptr;
  // Set before the menu is built, since an absent presenter at that point would leave New Project
  // without a callback. Storing `done` instead of calling it plays a sheet that is still open.
  presenters.newProject = [&](PlatformWindow* window, std::function<void(NewProjectChoice)> done) {
    shownOn = window;
    finish = std::move(done);
  };
  const std::vector<Entry> shown = entries();
  find(shown, "New Project")->perform();
  ASSERT_TRUE(finish);
  EXPECT_EQ(shownOn, &desktop.view(tabs[0])) << "on the host window";
  // The completion holds the model weakly: it must not reach a freed one.
  model.reset();
  finish({.name = "late", .folder = desktop.windows.folder.path().string()});
}

}  // namespace
}  // namespace vorlix
