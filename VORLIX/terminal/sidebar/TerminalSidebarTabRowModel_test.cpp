/*
 * Checks the texts and menus a tab row computes, on rows built in place from plain values, so no
 * window or live runtime is needed. Tables of cases drive the title, label and menu checks, and
 * menus are compared through one helper that flattens them. The last test also runs the entries'
 * actions, to see which project each hands to the callback.
 */
#include "terminal/sidebar/TerminalSidebarTabRowModel.h"

#include <gtest/gtest.h>

namespace vorlix {
namespace {

using RuntimeText = TerminalSidebarTabRowModel::RuntimeText;

// The two ids must differ: the lookup takes the first project that matches, so with equal ids a
// tab of api would be labelled web.
const TerminalProject rowWeb{.id = UUID(), .name = "web"};
const TerminalProject rowApi{.id = UUID(), .name = "api"};

// Flattens a menu to pairs of title and enabled state, so one comparison covers order, wording and
// state. A separator becomes "-", but its enabled flag is still compared, hence {"-", true} in the
// expected lists. Role, symbol and action are dropped and need their own checks.
std::vector<std::pair<std::string, bool>> rowMenuTitles(const std::vector<ProjectMenuEntry>& entries) {
  std::vector<std::pair<std::string, bool>> list;
  for (const auto& entry : entries) {
    list.emplace_back(entry.kind == ProjectMenuEntry::Kind::separator ? "-" : entry.title, entry.enabled);
  }
  return list;
}

TEST(TerminalSidebarTabRowModelTest, TitleTakesTheTrimmedManifestTitleAndTheRuntimeSuffix) {
  struct Case {
    std::optional<std::string> manifestTitle;
    std::optional<RuntimeText> runtime;
    std::string shown;
  };
  // A manifest title of blanks counts as none, so " \n\t " shows "shell". An empty branch is still
  // present and keeps its separator, which leaves two in a row in "shell ·  · venv". The last
  // command adds nothing.
  const Case cases[] = {
      {std::nullopt, std::nullopt, "shell"},
      {" \n\t ", std::nullopt, "shell"},
      {" build ", std::nullopt, "build"},
      {" build ", RuntimeText{.gitBranch = "main", .venvLabel = "venv"}, "build · main · venv"},
      {std::nullopt, RuntimeText{.venvLabel = "venv"}, "shell · venv"},
      {std::nullopt, RuntimeText{.gitBranch = "", .venvLabel = "venv"}, "shell ·  · venv"},
      {std::nullopt, RuntimeText{.lastCommand = "make"}, "shell"},
  };
  for (const Case& c : cases) {
    const TerminalSidebarTabRowModel row{.title = "shell", .runtime = c.runtime};
    EXPECT_EQ(TerminalSidebarTabRowModel::shownTitle(c.manifestTitle, row.title) + row.titleSuffix(), c.shown);
  }
}

TEST(TerminalSidebarTabRowModelTest, TheLabelNamesTheProjectOnlyWhenGlyphsShowAndItIsFound) {
  struct Case {
    bool showProjectIcon;
    std::optional<UUID> projectId;
    std::string label;
  };
  // The third case's id belongs to neither project, so the label drops the project although glyphs
  // are shown.
  const Case cases[] = {
      {true, rowApi.id, "Tab: shell, project api"},
      {false, rowApi.id, "Tab: shell"},
      {true, UUID(), "Tab: shell"},
      {true, std::nullopt, "Tab: shell"},
  };
  for (const Case& c : cases) {
    const TerminalSidebarTabRowModel row{
        .title = "shell", .currentProjectId = c.projectId, .projects = {rowWeb, rowApi}, .showProjectIcon = c.showProjectIcon};
    EXPECT_EQ(row.accessibilityLabelText(), c.label);
    // The glyph and the spoken label must agree: the label names a project exactly when
    // projectForIcon finds one.
    EXPECT_EQ(row.projectForIcon().has_value(), c.label.contains("project"));
  }
  EXPECT_EQ(TerminalSidebarTabRowModel{.isActive = true}.accessibilityHint(), "Active tab. Double-click to rename.");
  EXPECT_EQ(TerminalSidebarTabRowModel{}.accessibilityHint(), "Activate this tab. Double-click to rename.");
}

TEST(TerminalSidebarTabRowModelTest, TheMenuListsItsItemsInOrderWithPinAndRestartFollowingTheTab) {
  struct Case {
    bool isPinned;
    std::optional<RuntimeText> runtime;
    std::string pin;
    bool restart;
  };
  // Restart needs a command: an empty runtime disables it just as no runtime does, while either
  // the foreground arguments or the last command is enough.
  const Case cases[] = {
      {false, std::nullopt, "Pin Tab", false},
      {true, RuntimeText{}, "Unpin Tab", false},
      {false, RuntimeText{.foregroundArgv = "top -d 1"}, "Pin Tab", true},
      {false, RuntimeText{.lastCommand = "make"}, "Pin Tab", true},
  };
  for (const Case& c : cases) {
    const TerminalSidebarTabRowModel row{.isPinned = c.isPinned, .runtime = c.runtime, .projects = {rowWeb}};
    const std::vector<std::pair<std::string, bool>> expected = {
        {c.pin, true}, {"Restart With Last Command", c.restart}, {"-", true}, {"Rename…", true},
        {"Show Process Tree…", true}, {"Move to Project", true}, {"-", true}, {"Archive", true}, {"Close Tab", true},
    };
    const auto items = row.contextMenuItems();
    EXPECT_EQ(rowMenuTitles(items), expected);
    EXPECT_EQ(items.back().role, ProjectMenuEntry::Role::destructive);
  }
  // Index 5 is Move to Project, counting the separator at 2. A tab with a project can still leave
  // it, so its own id enables the item even when the project list is empty.
  EXPECT_FALSE(TerminalSidebarTabRowModel{}.contextMenuItems()[5].enabled) << "no projects and none of its own";
  EXPECT_TRUE(TerminalSidebarTabRowModel{.currentProjectId = rowWeb.id}.contextMenuItems()[5].enabled);
}

TEST(TerminalSidebarTabRowModelTest, MoveToProjectOffersNoProjectOnlyForATabWithOneAndChecksItsOwn) {
  std::vector<std::optional<UUID>> moved;
  const TabRowCallbacks callbacks{.onMoveToProject = [&](std::optional<UUID> id) { moved.push_back(id); }};
  const TerminalSidebarTabRowModel without{.projects = {rowWeb, rowApi}, .callbacks = callbacks};
  EXPECT_EQ(rowMenuTitles(without.moveToProjectItems()),
            (std::vector<std::pair<std::string, bool>>{{"web", true}, {"api", true}}));
  for (const auto& entry : without.moveToProjectItems()) EXPECT_FALSE(entry.symbol);

  const TerminalSidebarTabRowModel with{.currentProjectId = rowApi.id, .projects = {rowWeb, rowApi}, .callbacks = callbacks};
  const auto items = with.moveToProjectItems();
  EXPECT_EQ(rowMenuTitles(items),
            (std::vector<std::pair<std::string, bool>>{{"No Project", true}, {"-", true}, {"web", true}, {"api", true}}));
  EXPECT_FALSE(items[2].symbol);
  EXPECT_EQ(items[3].symbol, "checkmark");
  // Index 1 is the separator and is left out. No Project reports nullopt, and the checked entry of
  // the tab's own project still reports its id.
  for (const std::size_t index : {0u, 2u, 3u}) items[index].perform();
  EXPECT_EQ(moved, (std::vector<std::optional<UUID>>{std::nullopt, rowWeb.id, rowApi.id}));
}

}  // namespace
}  // namespace vorlix
