/*
 * Checks the project menu in two ways. The layout tests flatten the entry tree into lines of text
 * and compare the whole list, which covers order, separators, symbols and the destructive mark.
 * The last test puts fakes behind the main queue, the prompts, the window system and the run
 * actions, chooses every item and checks that each reached its own callback or service.
 */
#include "terminal/sidebar/ProjectActionsMenuModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/testing/ManualMainQueue.h"
#include "platform/testing/FakeWindowSystem.h"
#include "platform/testing/ScriptedInteraction.h"

namespace vorlix {
namespace {

// Each entry as one line: its title, "-" for a separator, a submenu's
// entries after ">" and a destructive item marked "!".
std::vector<std::string> lines(const std::vector<ProjectMenuEntry>& entries, const std::string& prefix = "") {
  // A submenu "Run" holding "Build" with the symbol "hammer" gives the line "Run" and then "Run >
  // Build [hammer]", since the recursion passes the parent's title on as the prefix.
  std::vector<std::string> out;
  for (const ProjectMenuEntry& entry : entries) {
    if (entry.kind == ProjectMenuEntry::Kind::separator) {
      out.push_back(prefix + "-");
      continue;
    }
    std::string line = prefix + entry.title;
    if (entry.role == ProjectMenuEntry::Role::destructive) line += " !";
    if (entry.symbol) line += " [" + *entry.symbol + "]";
    out.push_back(line);
    for (std::string& sub : lines(entry.items, prefix + entry.title + " > ")) out.push_back(std::move(sub));
  }
  return out;
}

struct Fixture {
  TerminalProject project;
  std::vector<RunAction> runActions;
};

// Fills the model directly instead of through forProject, so installed run actions play no part.
// The callbacks stay empty because these tests choose nothing.
std::vector<std::string> menuOf(const Fixture& fixture) {
  return lines(ProjectActionsMenuModel{fixture.project, fixture.runActions, true, {}}.entries());
}

// Leaves the default, hidden and icon fields as the type sets them; the expected lists count on
// that wherever a test does not change them.
TerminalProject projectIn(std::optional<std::string> folder) {
  TerminalProject project;
  project.name = "acme";
  project.folderPath = std::move(folder);
  return project;
}

using Lines = std::vector<std::string>;

// Without run actions the Run group is missing, and the list must end at Remove Icon with no
// separator after it.
TEST(ProjectActionsMenuModel, TheDefaultProjectWithAnIconEndsAtRemoveIcon) {
  TerminalProject project = projectIn("/src/acme");
  project.isDefault = true;
  project.iconPath = "/icons/acme.png";
  EXPECT_EQ(menuOf({project, {}}), (Lines{"Open in New Tab", "Project Settings\u2026", "-", "Worktrees",
                                         "Worktrees > New Worktree\u2026", "Worktrees > Manage Worktrees\u2026", "-",
                                         "Rename\u2026", "Choose Icon\u2026", "Remove Icon"}));
}

// An unset folder and a blank one must give the same menu, with a single separator between the
// settings and Rename.
TEST(ProjectActionsMenuModel, ABlankFolderAndNoRunActionsLeaveTheirSubmenusAndSeparatorsOut) {
  for (const std::optional<std::string>& folder : {std::optional<std::string>(), std::optional<std::string>(" \n\t ")}) {
    EXPECT_EQ(menuOf({projectIn(folder), {}}),
              (Lines{"Open in New Tab", "Project Settings\u2026", "-", "Rename\u2026", "Choose Icon\u2026", "-",
                     "Hide from Sidebar", "-", "Delete !"}));
  }
}

TEST(ProjectActionsMenuModel, RunActionsShowTheirSymbolWhenTheyHaveOne) {
  const RunAction build{UUID(), "Build", "make", "hammer", true};
  const RunAction test{UUID(), "Test", "make test", std::nullopt, true};
  TerminalProject project = projectIn(std::nullopt);
  project.hiddenFromRail = true;
  // Set but empty, which is enough for Remove Icon to be expected below.
  project.iconPath = "";
  EXPECT_EQ(menuOf({project, {build, test}}),
            (Lines{"Open in New Tab", "Project Settings\u2026", "-", "Run", "Run > Build [hammer]", "Run > Test", "-",
                   "Rename\u2026", "Choose Icon\u2026", "Remove Icon", "-", "Show on Sidebar", "-", "Delete !"}));
}

// Every item reachable in the menu, depth first.
std::vector<const ProjectMenuEntry*> itemsOf(const std::vector<ProjectMenuEntry>& entries) {
  // The pointers lead into the caller's entries, so that vector has to outlive the result; the
  // test below holds it in a named local.
  std::vector<const ProjectMenuEntry*> items;
  for (const ProjectMenuEntry& entry : entries) {
    if (entry.kind == ProjectMenuEntry::Kind::item) items.push_back(&entry);
    for (const ProjectMenuEntry* sub : itemsOf(entry.items)) items.push_back(sub);
  }
  return items;
}

// Hands out a fixed list and notes the action's name and the project's id for each run, instead of
// running anything.
class RecordedRunActions final : public RunActions {
 public:
  std::vector<RunAction> actionsForProject(const TerminalProject&) override { return actions; }
  void run(const RunAction& action, const UUID& projectId) override { ran.emplace_back(action.name, projectId); }

  std::vector<RunAction> actions;
  std::vector<std::pair<std::string, UUID>> ran;
};

TEST(ProjectActionsMenuModel, EveryItemCallsItsOwnCallbackOrService) {
  // The fakes go in before the menu is built and used: forProject asks the run actions at once,
  // and the items look up their services when chosen.
  testing::ManualMainQueue queue;
  MainQueue::install(queue);
  testing::ScriptedInteraction interaction;
  Interaction::install(interaction);
  testing::FakeWindowSystem desktop;
  testing::FakePlatformWindow keyWindow;
  desktop.add(keyWindow);
  // The worktree items ask for the key window as they are chosen, which is why both prompts are
  // expected on this one.
  desktop.key = &keyWindow;
  RecordedRunActions runActions;
  runActions.actions = {RunAction{UUID(), "Build", "make", std::nullopt, true}};
  RunActions::install(&runActions);

  std::vector<std::string> called;
  // Each callback appends its own name, so two callbacks wired the wrong way round would change
  // the list compared below.
  const auto record = [&called](std::string name) { return [&called, name] { called.push_back(name); }; };
  // Filled by position, so the names must follow the order in which the callbacks struct declares
  // its members.
  const ProjectMenuCallbacks callbacks{record("open"),   record("settings"), record("rename"), record("choose"),
                                       record("clear"),  record("toggle"),   record("delete")};
  TerminalProject project = projectIn("/src/acme");
  // The icon path makes Remove Icon appear and the folder brings the worktree items; without them
  // those items would not be in the menu to choose.
  project.iconPath = "/i.png";
  const std::vector<ProjectMenuEntry> entries = ProjectActionsMenuModel::forProject(project, callbacks).entries();
  for (const ProjectMenuEntry* item : itemsOf(entries)) item->perform();
  // Runs whatever was put on the main queue before the results are checked.
  queue.runUntilIdle();

  EXPECT_EQ(called, (Lines{"open", "settings", "rename", "choose", "clear", "toggle", "delete"}));
  ASSERT_EQ(runActions.ran.size(), 1u);
  EXPECT_EQ(runActions.ran[0], std::make_pair(std::string("Build"), project.id));
  // The two worktree items reach the stand-in windows, which say so on the
  // key window.
  ASSERT_EQ(interaction.asked().size(), 2u);
  for (const testing::ScriptedInteraction::Question& asked : interaction.asked()) {
    EXPECT_EQ(asked.message, "Worktrees are not available in this build yet");
    EXPECT_EQ(asked.sheetOn, keyWindow.id());
  }
  // The recorder is a local of this test, so it must not stay installed once the test returns.
  RunActions::install(nullptr);
}

}  // namespace
}  // namespace vorlix
