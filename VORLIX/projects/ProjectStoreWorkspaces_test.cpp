/*
 * Exercises switching, adopting, renaming and removing a project's workspaces, with a scripted
 * runner in place of git but real shells in real terminal panes. The fixture plants four projects,
 * loads the store and clears the probes made by loading, so that a test sees only its own.
 * Background work runs on the windows' queue, and tests must drive that queue before they check
 * what git was asked or what a probe saw. The removal tests also check which windows, agents and
 * panes follow, and what is left alone.
 */
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nimbrel/nimbrel.h>
#include <nlohmann/json.hpp>

#include "base/TrimmedText.h"
#include "bridge/Surface.h"
#include "bridge/SurfaceViewModel.h"
#include "bridge/testing/CoreForTests.h"
#include "projects/ProjectModel.h"
#include "projects/ProjectStore.h"
#include "projects/WindowScopeMoves.h"
#include "projects/testing/WorkspaceStoreFixture.h"

namespace vorlix {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing::projectJSON;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using RunnerError = WorktreeRunner::RunnerError;
using Controller = std::shared_ptr<TerminalController>;
using Pane = std::shared_ptr<SurfaceViewModel>;

// The first letter of an id tells its project, A for App, B for Home and C for Plain, which makes
// failure messages easier to read.
const UUID appId = *UUID::fromString("AAAAAAAA-0000-4000-8000-000000000001");
const UUID primaryId = *UUID::fromString("AAAAAAAA-0000-4000-8000-0000000000A1");
const UUID featureId = *UUID::fromString("AAAAAAAA-0000-4000-8000-0000000000A2");
const UUID otherId = *UUID::fromString("AAAAAAAA-0000-4000-8000-0000000000A3");
const UUID homeId = *UUID::fromString("BBBBBBBB-0000-4000-8000-000000000002");
const UUID homeWorktreeId = *UUID::fromString("BBBBBBBB-0000-4000-8000-0000000000B2");
const UUID plainId = *UUID::fromString("CCCCCCCC-0000-4000-8000-000000000003");

json workspaceJSON(const UUID& id, std::string name, const fs::path& folder, bool primary,
                   std::optional<std::string> branch = std::nullopt) {
  json made = {{"id", id.string()}, {"name", std::move(name)}, {"folderPath", folder.string()},
               {"isPrimary", primary}, {"createdAt", 1}};
  // The key is left out when there is no branch, so such an entry loads with no branch at all.
  if (branch) made["branch"] = *branch;
  return made;
}

// "App" in folders on disk: its primary checkout, the active "feature"
// worktree (on the branch of that name) and "Other work" on "topic".
// "Home" lists a worktree under the home folder; "Plain" lists none.
struct ProjectWorkspacesTest : testing::WorkspaceStoreFixture {
  void SetUp() override {
    // Creating "sub" creates the feature folder as well. Shells are started in these folders, so
    // they have to exist.
    for (const fs::path& folder : {primary, feature / "sub", other}) fs::create_directories(folder);
    plant(json::array(
        {projectJSON(defaultProjectId(), "Terminal", {{"isDefault", true}, {"folderPath", "/home/u"}}),
         projectJSON(appId, "App",
                     {{"folderPath", feature.string()},
                      {"workspaces", json::array({workspaceJSON(primaryId, "main", primary, true, "main"),
                                                  workspaceJSON(featureId, "feature", feature, false, "feature"),
                                                  workspaceJSON(otherId, "Other work", other, false, "topic")})},
                      {"activeWorkspaceId", featureId.string()}}),
         projectJSON(homeId, "Home",
                     {{"folderPath", "/home/u/src/app"},
                      {"workspaces", json::array({workspaceJSON(UUID(), "main", "/home/u/src/app", true),
                                                  workspaceJSON(homeWorktreeId, "wt", "/home/u/src/app-feature",
                                                                false)})}}),
         projectJSON(plainId, "Plain", {{"folderPath", "/home/u/plain"}})}));
    // Loading sets off probes of its own. They are settled and then discarded, so that
    // takeProbedFolders reports only what a test causes.
    load();
    settleProbes();
    probedFolders.clear();
  }
  void TearDown() override {
    // Lets go of the panes first and then drains the queue, so that whatever their closing posts
    // runs while the fixture still stands.
    for (Pane& pane : panes) pane.reset();
    windows.queue.runUntilIdle();
  }

  // The reference points into `project`. Given the temporary from app(), it lasts only to the end
  // of the full expression, so copy anything needed later.
  const ProjectWorkspace& workspace(const TerminalProject& project, const UUID& id) const {
    return *std::ranges::find(*project.workspaces, id, &ProjectWorkspace::id);
  }
  TerminalProject app() const { return *store->project(appId); }
  void settleSave() {
    // Passes the delay after which a pending save is written, leaving savePending to speak only
    // for what follows.
    windows.queue.advance(ProjectStore::persistDelay);
    ASSERT_FALSE(store->savePending());
  }
  // Runs the removal to its end; its error's description, or "removed".
  std::string remove(const UUID& projectId, const UUID& workspaceId) {
    // The removal is a coroutine, so it has to be spawned and the queue driven to its end.
    // result() then throws whatever the removal threw.
    TaskHandle<void> handle = spawn(store->removeWorkspace(projectId, workspaceId), TaskContext(windows.queue));
    finish(handle);
    try {
      handle.result();
      return "removed";
    } catch (const RunnerError& error) {
      return error.description();
    }
  }

  // A shell in `folder` whose prompt is marked, so that it counts as idle
  // while it waits at it; it reports `folder` as its working directory.
  Pane shellIn(const fs::path& folder) {
    SurfaceConfiguration configuration;
    configuration.command = "/bin/sh";
    configuration.workingDirectory = folder.string();
    Pane pane = SurfaceViewModel::create(*windows.app, configuration);
    panes.push_back(pane);
    // Waits for the shell's first prompt, "$ " or "# " when run as root, since text sent earlier
    // could arrive before the shell reads it.
    const auto prompted = [&] {
      const std::string screen = screenOf(pane);
      return screen.find("$ ") != std::string::npos || screen.find("# ") != std::string::npos;
    };
    EXPECT_TRUE(windows.queue.runUntil(prompted)) << screenOf(pane);
    // The new prompt starts with the OSC 133;A mark, by which a shell tells the terminal that a
    // prompt begins. Without it the terminal cannot tell waiting from working.
    pane->surfaceModel->sendText("PS1=\"$(printf '\\033]133;A\\007> ')\"\n");
    EXPECT_TRUE(windows.queue.runUntil([&] { return !busy(pane); })) << screenOf(pane);
    // A plain sh does not report its folder, so it is set by hand. It is not updated when the
    // shell changes folder, which is why shellFolder asks the shell itself.
    pane->pwd.set(folder.string());
    return pane;
  }
  Pane busyShellIn(const fs::path& folder) {
    Pane pane = shellIn(folder);
    // Marks the command's start as shell integration would, then runs it.
    pane->surfaceModel->sendText("printf '\\033]133;C\\007'; sleep 30\n");
    // The sleep outlasts the test's checks, so the pane stays busy from here on.
    EXPECT_TRUE(windows.queue.runUntil([&] { return busy(pane); }));
    return pane;
  }
  // Takes the terminal's own question, whether closing needs a confirmation, as the sign of a
  // running command.
  static bool busy(const Pane& pane) { return nimbrel_surface_needs_confirm_quit(pane->surface()); }
  static std::string screenOf(const Pane& pane) { return testing::viewportText(pane->surface()); }
  // Asks the shell where it is and waits for the answer.
  std::string shellFolder(const Pane& pane) {
    // The answer is read from the screen, because that shows where the shell really is rather than
    // what the pane has recorded. If none comes in time the result is empty.
    pane->surfaceModel->sendText("echo \"at:$(pwd)\"\n");
    std::string answer;
    windows.queue.runUntil([&] {
      const std::string screen = screenOf(pane);
      // The command line shows "at:$(", its answer "at:/".
      const std::size_t at = screen.rfind("at:/");
      if (at == std::string::npos) return false;
      // Skips the three characters of "at:" but keeps the slash: "at:/tmp/app" up to its line end
      // gives "/tmp/app".
      answer = screen.substr(at + 3, screen.find('\n', at) - at - 3);
      return true;
    });
    return answer;
  }
  // Leaves the queue a moment for anything typed to echo.
  void linger() {
    // The condition never holds, so this runs the queue for the full 300 ms. Checks that nothing
    // was typed need it; without the wait they could pass too early.
    windows.queue.runUntil([] { return false; }, std::chrono::milliseconds(300));
  }
  static SurfaceTree tree(const std::vector<Pane>& leaves) {
    // Builds from the last leaf backwards, so {a, b, c} becomes a | (b | c). `leaves` must not be
    // empty, as back() has no element to give then.
    SurfaceTree::NodePtr node = SurfaceTree::Node::makeLeaf(leaves.back());
    for (auto leaf = leaves.rbegin() + 1; leaf != leaves.rend(); ++leaf) {
      node = SurfaceTree::Node::makeSplit(SplitDirection::horizontal, 0.5, SurfaceTree::Node::makeLeaf(*leaf), node);
    }
    return SurfaceTree(node, nullptr);
  }

  // These depend on `windows` from the base fixture, which is constructed before the members here.
  const fs::path primary = windows.folder.path() / "app";
  const fs::path feature = windows.folder.path() / "app-feature";
  const fs::path other = windows.folder.path() / "app-other";
  // Holds every pane made by shellIn, so that TearDown can release them whatever the test itself
  // kept.
  std::vector<Pane> panes;
};

// Activating is never skipped as a repeat: it saves and probes again. The feature folder is in the
// probe twice, being both the project's current folder and a listed worktree.
TEST_F(ProjectWorkspacesTest, ActivatingTheActiveWorkspaceAgainStillSavesAndProbes) {
  EXPECT_TRUE(store->activateWorkspace(appId, featureId));
  EXPECT_TRUE(store->savePending());
  EXPECT_THAT(takeProbedFolders(), ElementsAre(std::vector<std::string>{
                                       primary.string(), feature.string(), feature.string(), other.string()}));
  settleSave();
  EXPECT_TRUE(store->activateWorkspace(appId, otherId));
  EXPECT_EQ(app().activeWorkspaceId, otherId);
  EXPECT_EQ(app().folderPath, other.string());
  // Three ways to miss: an unknown workspace, an unknown project, and a project that lists no
  // workspaces.
  EXPECT_FALSE(store->activateWorkspace(appId, UUID()));
  EXPECT_FALSE(store->activateWorkspace(UUID(), featureId));
  EXPECT_FALSE(store->activateWorkspace(plainId, featureId));
}

// The sidebars switch workspaces through the windows' directory.
TEST_F(ProjectWorkspacesTest, TheWindowsDirectorySwitchesWorkspacesAsActivatingDoes) {
  // Has to come before installed() is dereferenced below.
  store->installAsDirectory();
  ProjectDirectory& directory = *ProjectDirectory::installed();
  EXPECT_TRUE(directory.switchWorkspace(appId, otherId));
  EXPECT_EQ(app().activeWorkspaceId, otherId);
  EXPECT_EQ(app().folderPath, other.string());
  EXPECT_FALSE(directory.switchWorkspace(appId, UUID()));
  EXPECT_EQ(app().activeWorkspaceId, otherId);
}

// The sidebar's "Remove Worktree" reaches the store through the directory,
// which answers whether the entry went.
TEST_F(ProjectWorkspacesTest, TheWindowsDirectoryRemovesAWorktreeAndAnswersWhetherItWent) {
  store->installAsDirectory();
  ProjectDirectory& directory = *ProjectDirectory::installed();
  const auto removeThrough = [&](const UUID& projectId, const UUID& workspaceId) {
    // Only the id matches the stored entry; the folder is empty. The runner is still asked for the
    // real folder, which shows that the store goes by its own list.
    const ProjectWorkspace entry{.id = workspaceId, .name = "entry", .folderPath = {}};
    TaskHandle<bool> handle = spawn(directory.removeWorkspace(projectId, entry), TaskContext(windows.queue));
    finish(handle);
    return handle.result();
  };
  // The scripted refusal reaches the directory's caller as false instead of an exception, and the
  // entry stays listed.
  runner.removeError = RunnerError(RunnerError::Kind::gitFailed, "worktree remove: fatal: locked");
  EXPECT_FALSE(removeThrough(appId, otherId)) << "git refused";
  EXPECT_EQ(app().workspaces->size(), 3U);
  runner.removeError.reset();
  EXPECT_TRUE(removeThrough(appId, otherId));
  EXPECT_THAT(*app().workspaces, Not(::testing::Contains(::testing::Field(&ProjectWorkspace::id, otherId))));
  // Two identical requests, because the refused attempt was recorded as well as the one that
  // succeeded.
  const std::vector<testing::ScriptedWorktreeRunner::Folders> asked{{primary.string(), other.string()},
                                                                   {primary.string(), other.string()}};
  EXPECT_EQ(runner.removals(), asked);
  // From here on each refusal comes before git is asked, so the record of removals must not grow.
  EXPECT_FALSE(removeThrough(appId, otherId)) << "no longer listed";
  EXPECT_FALSE(removeThrough(appId, primaryId)) << "the primary stays";
  EXPECT_FALSE(removeThrough(plainId, featureId));
  EXPECT_EQ(runner.removals(), asked);
  EXPECT_EQ(app().workspaces->size(), 2U);
}

TEST_F(ProjectWorkspacesTest, ActivatingSilentlyShowsTheWorkspaceButSavesNothing) {
  store->activateWorkspaceSilently(appId, primaryId);
  EXPECT_EQ(app().activeWorkspaceId, primaryId);
  EXPECT_EQ(app().folderPath, primary.string());
  EXPECT_FALSE(store->savePending());
  EXPECT_FALSE(store->suppressProjectsSideEffects);
  EXPECT_TRUE(takeProbedFolders().empty());
  // Gives a save the time to be written, had one been scheduled, before the stored state is read
  // again.
  windows.queue.advance(ProjectStore::persistDelay);
  // A restart before any other change finds the workspace active before.
  git.reset();
  // A second store loads what is on disk. That is still "feature", since the silent switch to the
  // primary was never written.
  store.emplace(workspaceServices());
  settle(*store);
  EXPECT_EQ(app().activeWorkspaceId, featureId);
}

// The spellings use a tilde, a trailing slash, dot segments and a doubled slash. The last one,
// "~/src/app", is the primary checkout, which is refused like a worktree.
TEST_F(ProjectWorkspacesTest, AdoptingRefusesAnySpellingOfAListedFolder) {
  const std::vector<TerminalProject> before = store->projects.get();
  for (const char* folder : {"~/src/app-feature", "/home/u/src/app-feature/", "/home/u/src/./x/../app-feature",
                             "/home/u//src/app-feature", "~/src/app"}) {
    SCOPED_TRACE(folder);
    EXPECT_EQ(store->adoptWorkspace(homeId, folder, "wt", std::nullopt), std::nullopt);
  }
  // Compares the whole list, so a refused adoption must not leave even a partial change behind.
  EXPECT_EQ(store->projects.get(), before);
  EXPECT_FALSE(store->savePending());
  EXPECT_EQ(store->adoptWorkspace(UUID(), "/x", std::nullopt, std::nullopt), std::nullopt);
}

// The rows go down the order of names: the folder's last part despite its trailing slash, the
// branch when there is no label or a blank one, and the label when it has text.
TEST_F(ProjectWorkspacesTest, AnAdoptedWorktreeIsNamedByItsLabelElseBranchElseFolderAndStaysInactive) {
  const struct {
    const char* folder;
    std::optional<std::string> branch;
    std::optional<std::string> label;
    const char* name;
  } cases[] = {
      {"/home/u/src/app-a/", std::nullopt, std::nullopt, "app-a"},
      {"~/src/app-b", " fix \n", std::nullopt, "fix"},
      {"/home/u/src/app-c", "fix", " \t", "fix"},
      {"/home/u/src/app-d", "fix", " Hotfix ", "Hotfix"},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.folder);
    const std::optional<ProjectWorkspace> adopted = store->adoptWorkspace(homeId, test.folder, test.branch, test.label);
    ASSERT_TRUE(adopted);
    EXPECT_EQ(adopted->name, test.name);
    EXPECT_EQ(adopted->folderPath, test.folder) << "kept as given";
    // The second row shows the difference: its branch stays " fix \n" although the name made from
    // it is "fix".
    EXPECT_EQ(adopted->branch, test.branch) << "kept as given";
    EXPECT_FALSE(adopted->isPrimary);
    EXPECT_EQ(store->project(homeId)->workspaces->back(), *adopted);
  }
  // Home started without an active workspace, and adopting four worktrees must not pick one.
  EXPECT_EQ(store->project(homeId)->activeWorkspaceId, std::nullopt);
  EXPECT_TRUE(store->savePending());

  // A project without workspaces lists its checkout first.
  const Controller window = this->window(plainId, std::nullopt);
  // Adopting first turns the plain checkout into a primary entry. The window that showed the
  // project without a workspace is moved to that primary, as checked at the end.
  ASSERT_TRUE(store->adoptWorkspace(plainId, "/home/u/plain-wt", std::nullopt, std::nullopt));
  const TerminalProject plain = *store->project(plainId);
  ASSERT_EQ(plain.workspaces->size(), 2U);
  EXPECT_TRUE(plain.workspaces->front().isPrimary);
  EXPECT_EQ(plain.workspaces->front().folderPath, "/home/u/plain");
  EXPECT_EQ(plain.activeWorkspaceId, plain.workspaces->front().id);
  EXPECT_EQ(plain.folderPath, "/home/u/plain");
  EXPECT_EQ(window->projectScope().workspaceId.get(), plain.workspaces->front().id);
}

TEST_F(ProjectWorkspacesTest, ABlankOrUnchangedLabelWritesNothing) {
  // Writes out anything still pending after loading, so that savePending below can only be caused
  // by a rename.
  settleSave();
  const std::vector<TerminalProject> before = store->projects.get();
  store->renameWorkspace(appId, featureId, " \n ");
  store->renameWorkspace(appId, otherId, " Other work ");
  store->renameWorkspace(appId, UUID(), "x");
  store->renameWorkspace(UUID(), featureId, "x");
  EXPECT_EQ(store->projects.get(), before);
  EXPECT_FALSE(store->savePending());
  // A git rename would run as a task on the queue, so the check for none means something only once
  // the queue is idle.
  windows.queue.runUntilIdle();
  EXPECT_TRUE(runner.renames.empty());
  // The branch follows the label even to the name it has.
  store->renameWorkspace(appId, featureId, "feature");
  // Nothing in the entry differs, so nothing is saved, yet the request with equal old and new
  // names does reach git.
  EXPECT_FALSE(store->savePending());
  windows.queue.runUntilIdle();
  EXPECT_THAT(runner.renames, ElementsAre(std::vector<std::string>{feature.string(), "feature", "feature"}));
}

// The first three rows build on each other. "login" becomes both label and branch, so "-bad" still
// starts from a tracking label; once that label is taken and the branch stays "login", the two
// differ and the third row no longer tracks.
TEST_F(ProjectWorkspacesTest, ALabelThatTracksItsBranchTakesTheBranchAlongWhenTheNameIsValid) {
  runner.invalidNames = {"-bad"};
  const struct {
    const char* name;
    UUID workspace;
    const char* label;
    std::optional<std::string> branch;
    bool renamedByGit;
  } cases[] = {
      {"tracking, valid", featureId, " login ", "login", true},
      {"tracking, refused by the validator", featureId, "-bad", "login", false},
      {"no longer tracking", featureId, "Feature work", "login", false},
      {"never tracking", otherId, "topic work", "topic", false},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    runner.renames.clear();
    // Discards the probes of the previous row, so that the count below belongs to this rename.
    takeProbedFolders();
    // Read before the rename, because git must be given the old label as the branch to rename.
    const std::string old = workspace(app(), test.workspace).name;
    store->renameWorkspace(appId, test.workspace, test.label);
    EXPECT_EQ(workspace(app(), test.workspace).name, trimmedNonEmpty(test.label));
    // Checked here before git has run and again after the queue is idle: the entry shows the new
    // branch at once and keeps it when git agrees.
    EXPECT_EQ(workspace(app(), test.workspace).branch, test.branch);
    windows.queue.runUntilIdle();
    if (test.renamedByGit) {
      const std::vector<std::string> rename{workspace(app(), test.workspace).folderPath, old, *test.branch};
      EXPECT_THAT(runner.renames, ElementsAre(rename));
      EXPECT_EQ(takeProbedFolders().size(), 1U) << "probed once git is done";
    } else {
      EXPECT_TRUE(runner.renames.empty());
    }
    EXPECT_EQ(workspace(app(), test.workspace).branch, test.branch);
  }
}

// The entry shows "login" as its branch until git answers, then goes back to "feature". The label
// keeps the new name, so afterwards it no longer tracks the branch.
TEST_F(ProjectWorkspacesTest, ABranchRenameGitRefusesPutsTheOldBranchBackUnderTheNewLabel) {
  runner.renameSucceeds = false;
  store->renameWorkspace(appId, featureId, "login");
  EXPECT_EQ(workspace(app(), featureId).branch, "login");
  windows.queue.runUntilIdle();
  EXPECT_EQ(workspace(app(), featureId).name, "login");
  EXPECT_EQ(workspace(app(), featureId).branch, "feature");
  // A probe follows a refused rename too, just as it follows one that worked.
  EXPECT_EQ(takeProbedFolders().size(), 1U);
}

TEST_F(ProjectWorkspacesTest, ThePrimaryCannotBeRemovedAndGitsRefusalChangesNothing) {
  const std::vector<TerminalProject> before = store->projects.get();
  // Thrown before the runner is asked, hence the empty list of removals on the next line.
  EXPECT_EQ(remove(appId, primaryId), "git failed: Cannot remove the primary worktree");
  EXPECT_TRUE(runner.removals().empty());
  runner.removeError = RunnerError(RunnerError::Kind::gitFailed, "worktree remove: fatal: locked");
  EXPECT_EQ(remove(appId, featureId), "git failed: worktree remove: fatal: locked");
  const std::vector<testing::ScriptedWorktreeRunner::Folders> asked{{primary.string(), feature.string()}};
  EXPECT_EQ(runner.removals(), asked);
  EXPECT_EQ(store->projects.get(), before);
  // Nothing may be forgotten when git refuses, since the worktree is still there and its sessions
  // remain in use.
  EXPECT_TRUE(forgetting.log.empty());
  // Not found is no error.
  EXPECT_EQ(remove(UUID(), featureId), "removed");
  EXPECT_EQ(remove(plainId, featureId), "removed");
  EXPECT_EQ(runner.removals().size(), 1U);
}

TEST_F(ProjectWorkspacesTest, WhatChangedWhileGitRemovedTheWorktreeIsWhatTheRemovalFinds) {
  // Posted from the removal's thread, so run before the removal resumes.
  const auto meanwhile = [this](std::function<void(std::vector<TerminalProject>&)> change) {
    // Called on the removal's thread, so it does not touch the store but posts the change to the
    // queue. The copies of `change` keep it alive until then.
    runner.duringRemove = [this, change] {
      windows.queue.post([this, change] {
        std::vector<TerminalProject> list = store->projects.get();
        change(list);
        store->setProjects(std::move(list));
      });
    };
  };
  const Controller showing = window(appId, featureId);
  meanwhile([](std::vector<TerminalProject>& list) {
    // The whole list vanishes while git works, so the cleanup finds neither the removed entry nor
    // a primary, and the window is left with no workspace.
    std::ranges::find(list, appId, &TerminalProject::id)->workspaces.reset();
  });
  EXPECT_EQ(remove(appId, featureId), "removed");
  EXPECT_EQ(app().workspaces, std::nullopt);
  EXPECT_EQ(showing->projectScope().workspaceId.get(), std::nullopt) << "no primary to fall back to";

  meanwhile([](std::vector<TerminalProject>& list) {
    // Now the project itself goes. The cleanup stops at the missing project, after the sessions
    // but before windows and saved scopes, which is why the log below has a single line.
    std::erase_if(list, [](const TerminalProject& project) { return project.id == homeId; });
  });
  const Controller home = window(homeId, homeWorktreeId);
  forgetting.log.clear();
  EXPECT_EQ(remove(homeId, homeWorktreeId), "removed");
  EXPECT_FALSE(store->project(homeId));
  EXPECT_EQ(home->projectScope().workspaceId.get(), homeWorktreeId) << "the store changed nothing";
  EXPECT_THAT(forgetting.log, ElementsAre("sessions " + homeId.string() + " " + homeWorktreeId.string()));
}

TEST_F(ProjectWorkspacesTest, RemovingTheActiveWorktreeMovesWindowsAgentsAndIdlePanesToThePrimary) {
  // The four panes differ in one point each: idle below the worktree, busy in it, idle in another
  // folder, and idle in it but in a window that shows the primary. Only the first may be sent to
  // the primary folder.
  const Pane idleBelow = shellIn(feature / "sub");
  const Pane running = busyShellIn(feature);
  const Pane idleElsewhere = shellIn(other);
  // The agent of this window starts on the default project, so the move has to tell it of the new
  // project as well as the previous one, as the recorded calls show.
  const Controller showing = window(appId, featureId, defaultProjectId(), tree({idleBelow, running, idleElsewhere}));
  const Pane idleInPrimaryWindow = shellIn(feature);
  const Controller primaryWindow = window(appId, primaryId, appId, tree({idleInPrimaryWindow}));

  EXPECT_EQ(remove(appId, featureId), "removed");
  const TerminalProject project = app();
  EXPECT_EQ(project.activeWorkspaceId, primaryId);
  EXPECT_EQ(project.folderPath, primary.string());
  ASSERT_TRUE(project.workspaces);
  EXPECT_EQ(project.workspaces->size(), 2U);
  EXPECT_TRUE(store->savePending());
  EXPECT_EQ(showing->projectScope().projectId.get(), appId);
  EXPECT_EQ(showing->projectScope().workspaceId.get(), primaryId);
  EXPECT_THAT(agentOf(*showing).calls,
              ElementsAre("project " + appId.string(), "project changed from " + defaultProjectId().string()));
  // This window showed the primary all along, so its agent hears nothing.
  EXPECT_TRUE(agentOf(*primaryWindow).calls.empty());
  // The log fixes the order: sessions go first, then the saved browser scope, whose tab is "none",
  // and the sidebar's scope last.
  EXPECT_THAT(forgetting.log, ElementsAre("sessions " + appId.string() + " " + featureId.string(),
                                          "saved " + appId.string() + " " + featureId.string() + " none",
                                          "sidebar " + appId.string() + " " + featureId.string()));

  EXPECT_EQ(shellFolder(idleBelow), primary.string()) << screenOf(idleBelow);
  // The remaining checks expect that nothing was typed, so they first give any stray text time to
  // appear.
  linger();
  EXPECT_THAT(screenOf(running), Not(HasSubstr("cd '")));
  EXPECT_THAT(screenOf(idleElsewhere), Not(HasSubstr("cd '")));
  EXPECT_THAT(screenOf(idleInPrimaryWindow), Not(HasSubstr("cd '"))) << "that window did not show the worktree";
}

TEST_F(ProjectWorkspacesTest, RemovingTheLastWorktreeLeavesTheProjectWithoutWorkspaces) {
  // Leaves App with its primary and "feature", so that the next removal is the one that ends the
  // list.
  EXPECT_EQ(remove(appId, otherId), "removed");
  const Controller onPrimary = window(appId, primaryId);
  const Controller onFeature = window(appId, featureId);
  const Controller unscoped = window(appId, std::nullopt);
  const Controller elsewhere = window(plainId, std::nullopt);
  forgetting.log.clear();

  EXPECT_EQ(remove(appId, featureId), "removed");
  const TerminalProject project = app();
  EXPECT_EQ(project.workspaces, std::nullopt);
  EXPECT_EQ(project.activeWorkspaceId, std::nullopt);
  EXPECT_EQ(project.folderPath, primary.string());
  // All three windows end up on the project alone, whether they showed the primary, the removed
  // worktree or no workspace before.
  for (const Controller& controller : {onPrimary, onFeature, unscoped}) {
    EXPECT_EQ(controller->projectScope().projectId.get(), appId);
    EXPECT_EQ(controller->projectScope().workspaceId.get(), std::nullopt);
  }
  EXPECT_EQ(elsewhere->projectScope().projectId.get(), plainId);
  // The primary's saved and sidebar scopes are dropped with the list, but its sessions are not:
  // there is no "sessions" line for it, because the checkout itself was not removed.
  EXPECT_THAT(forgetting.log, ElementsAre("sessions " + appId.string() + " " + featureId.string(),
                                          "saved " + appId.string() + " " + featureId.string() + " none",
                                          "sidebar " + appId.string() + " " + featureId.string(),
                                          "saved " + appId.string() + " " + primaryId.string() + " none",
                                          "sidebar " + appId.string() + " " + primaryId.string()));
}

TEST_F(ProjectWorkspacesTest, WithThePrimaryFolderGoneFromDiskWindowsMoveButNoPaneIsTypedInto) {
  const Pane idle = shellIn(feature);
  const Controller showing = window(appId, featureId, appId, tree({idle}));
  // Deleted before the removal, so the fallback folder is still recorded in the project but no
  // longer exists on disk.
  fs::remove_all(primary);
  EXPECT_EQ(remove(appId, featureId), "removed");
  EXPECT_EQ(showing->projectScope().workspaceId.get(), primaryId);
  linger();
  EXPECT_THAT(screenOf(idle), Not(HasSubstr("cd '")));
  // Asks the shell as well, since a screen without a "cd" does not by itself prove where it is.
  EXPECT_EQ(shellFolder(idle), feature.string());
}

TEST_F(ProjectWorkspacesTest, APrimaryFolderWithAControlCharacterIsNeverTypedIntoAPane) {
  // The folder's name holds a newline, which, typed into a terminal, acts as the Enter key. Such a
  // folder is therefore not typed, quoted or not.
  const fs::path odd = windows.folder.path() / "app\nrm -rf x";
  fs::create_directories(odd);
  // Only the recorded folder of the primary changes; the entry and its id stay, so the window can
  // still move there.
  store->updateProject(appId, [&](TerminalProject& project) {
    std::ranges::find(*project.workspaces, primaryId, &ProjectWorkspace::id)->folderPath = odd.string();
  });
  const Pane idle = shellIn(feature);
  const Controller showing = window(appId, featureId, appId, tree({idle}));
  EXPECT_EQ(remove(appId, featureId), "removed");
  EXPECT_EQ(showing->projectScope().workspaceId.get(), primaryId);
  linger();
  EXPECT_THAT(screenOf(idle), Not(HasSubstr("cd '")));
  // The window moves without its pane, and the log says why the pane was left behind.
  EXPECT_THAT(log.lines(), ::testing::Contains(HasSubstr("control character")));
}

// Inside single quotes a quote cannot be escaped, so each one closes the string, adds \' and opens
// it again: it's becomes 'it'\''s'. The closing newline makes the shell run the line.
TEST(ChangeDirectoryCommand, SingleQuotesTheFolderWithItsOwnQuotesEscaped) {
  EXPECT_EQ(changeDirectoryCommand("/a b/it's"), "cd '/a b/it'\\''s'\n");
  // Single quotes also keep $HOME and the backquotes literal, so the shell expands neither.
  EXPECT_EQ(changeDirectoryCommand("/$HOME/`x`"), "cd '/$HOME/`x`'\n");
}

}  // namespace
}  // namespace vorlix
