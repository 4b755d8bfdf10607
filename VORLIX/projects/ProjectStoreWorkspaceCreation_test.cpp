#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "base/TrimmedText.h"
#include "base/process/ProcessRunner.h"
#include "projects/GitWorktreeRunner.h"
#include "projects/ProjectModel.h"
#include "projects/ProjectStore.h"
#include "projects/testing/FixtureGit.h"
#include "projects/testing/RecordedGuideInstaller.h"
#include "projects/testing/WorkspaceStoreFixture.h"

namespace vorlix {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing::projectJSON;
using RunnerError = WorktreeRunner::RunnerError;
using Result = ProjectStore::CreateWorkspaceResult;

// Fixed ids let the planted JSON and the tests name the same projects.
const UUID shopId = *UUID::fromString("AAAAAAAA-0000-4000-8000-000000000001");
const UUID folderlessId = *UUID::fromString("BBBBBBBB-0000-4000-8000-000000000002");
const UUID rootedId = *UUID::fromString("CCCCCCCC-0000-4000-8000-000000000003");
const UUID blankPrimaryId = *UUID::fromString("DDDDDDDD-0000-4000-8000-000000000004");

json workspaceJSON(const UUID& id, std::string name, std::string folder, bool primary) {
  return {{"id", id.string()}, {"name", std::move(name)}, {"folderPath", std::move(folder)},
          {"isPrimary", primary}, {"createdAt", 1}};
}

bool runGit(const fs::path& folder, const std::vector<std::string>& arguments) {
  return testing::runFixtureGit(folder, arguments).exitCode == 0;
}

// "Shop" in /a/shop without workspaces; "Folderless"; "Rooted" at "/",
// whose worktrees have nowhere to go; "Blank primary", whose primary
// workspace has a blank folder.
struct WorkspaceCreationTest : testing::WorkspaceStoreFixture {
  // The projects are planted before the load, which is what brings them into the store.
  void SetUp() override {
    plant(json::array(
        {projectJSON(defaultProjectId(), "Terminal", {{"isDefault", true}, {"folderPath", "/home/u"}}),
         projectJSON(shopId, "Shop", {{"folderPath", "/a/shop"}}), projectJSON(folderlessId, "Folderless"),
         projectJSON(rootedId, "Rooted", {{"folderPath", "/"}}),
         projectJSON(blankPrimaryId, "Blank primary",
                     {{"folderPath", "/p/own"},
                      {"workspaces", json::array({workspaceJSON(UUID(), "main", " ", true)})}})}));
    load();
  }

  // The creation's result, or its error's description.
  std::variant<Result, std::string> create(const UUID& projectId, std::string branch,
                                           std::optional<std::string> base = std::nullopt,
                                           std::optional<std::string> target = std::nullopt, bool push = false) {
    // The task runs on the windows' queue and has to be finished before its result is read.
    TaskHandle<Result> handle =
        spawn(store->createWorkspace(projectId, std::move(branch), std::move(base), std::move(target), push),
              TaskContext(windows.queue));
    finish(handle);
    // Only runner errors become text. Any other exception leaves the helper and fails the test.
    try {
      return handle.result();
    } catch (const RunnerError& error) {
      return error.description();
    }
  }
  // A repository on "trunk" with one commit.
  static void makeRepository(const fs::path& repository) {
    // A failed ASSERT leaves just this helper, not the test that called it, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE.
    fs::create_directories(repository);
    ASSERT_TRUE(runGit(repository, {"init", "-q", "-b", "trunk"}));
    // The new worktree's branch needs a commit to start from, and an empty one is enough.
    ASSERT_TRUE(runGit(repository, {"commit", "-q", "--allow-empty", "-m", "start"}));
  }
  // A creation that succeeds gives "created", so a test expecting an error fails with a readable
  // difference.
  std::string failureOf(const UUID& projectId, std::string branch, std::optional<std::string> target = std::nullopt) {
    std::variant<Result, std::string> outcome = create(projectId, std::move(branch), std::nullopt, std::move(target));
    return std::holds_alternative<std::string>(outcome) ? std::get<std::string>(outcome) : "created";
  }
};

// Covers the refusals made in createWorkspace itself, one for each check in it.
TEST_F(WorkspaceCreationTest, RefusesWhatItCannotWorkWithBeforeTheRunnerIsAsked) {
  // The unknown project is a new id that nothing planted uses. "Rooted" gets furthest: its
  // checkout "/" is a valid source, but splitting it leaves an empty name, so no sibling folder
  // can be derived.
  const struct {
    const char* name;
    UUID project;
    const char* branch;
    const char* description;
  } cases[] = {
      {"unknown project", UUID(), "fix", "Source folder does not exist: (unknown project)"},
      {"branch of spaces", shopId, " \t\n ", "git failed: Branch name is required"},
      {"no primary and no folder", folderlessId, "fix", "Source folder does not exist: (project has no folder)"},
      {"no folder to derive", rootedId, "fix", "git failed: Could not derive a target folder"},
  };
  const std::vector<TerminalProject> before = store->projects.get();
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    EXPECT_EQ(failureOf(test.project, test.branch), test.description);
  }
  // Refusing early means both that the runner saw no request and that the project list, primary
  // workspaces included, is as it was.
  EXPECT_TRUE(runner.created.empty());
  EXPECT_EQ(store->projects.get(), before);
}

// Checks each field of the runner's input. The runner's error has to reach the caller with its own
// text, and the store must not gain even a primary workspace, since recording starts only after a
// successful create.
TEST_F(WorkspaceCreationTest, HandsTheRunnerTheDerivedRequestAndPassesItsErrorOnUnchanged) {
  // The runner refuses each, so every case starts from the same store.
  runner.createError = RunnerError(RunnerError::Kind::branchAlreadyExists, "taken");
  store->updateProject(shopId, [](TerminalProject& shop) { shop.workspaceEnvCopyGlobs = {".env", "*.local"}; });
  // For " fix/login 12 " the branch is trimmed, the checkout /a/shop splits into "/a" and "shop",
  // and the target becomes "/a/shop-worktrees" plus "fix-login-12". A name of symbols only, "###",
  // falls back to the folder "worktree", though the branch is still sent as "###". In the last
  // case the primary's folder " " trims to nothing, so the project's "/p/own" is used.
  const struct {
    const char* name;
    UUID project;
    const char* branch;
    std::optional<std::string> base;
    std::optional<std::string> target;
    bool push;
    const char* source;
    const char* targetFolder;
    std::optional<std::string> baseRef;
  } cases[] = {
      {"derived beside the checkout", shopId, " fix/login 12 ", " \t", std::nullopt, false, "/a/shop",
       "/a/shop-worktrees/fix-login-12", std::nullopt},
      {"a target of spaces is derived", shopId, "fix", std::nullopt, "   ", true, "/a/shop", "/a/shop-worktrees/fix",
       std::nullopt},
      {"a given target, its tilde expanded", shopId, "fix", " origin/main ", " ~/else/x ", false, "/a/shop",
       "/home/u/else/x", "origin/main"},
      {"symbols only", shopId, "###", std::nullopt, std::nullopt, false, "/a/shop", "/a/shop-worktrees/worktree",
       std::nullopt},
      {"a blank primary folder falls back to the project's", blankPrimaryId, "fix", std::nullopt, std::nullopt, false,
       "/p/own", "/p/own-worktrees/fix", std::nullopt},
  };
  // Taken after the globs are set, so the comparison at the end sees only what the creations did.
  const std::vector<TerminalProject> before = store->projects.get();
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    // Requests pile up in the recorder, so it is emptied to leave this case's own in front.
    runner.created.clear();
    const std::variant<Result, std::string> outcome =
        create(test.project, test.branch, test.base, test.target, test.push);
    EXPECT_EQ(std::get<std::string>(outcome),
              "A branch named 'taken' already exists. Pick a different name, or use Manage Worktrees to attach to it "
              "instead.");
    ASSERT_EQ(runner.created.size(), 1U);
    const WorktreeRunner::CreateInput& input = runner.created.front();
    EXPECT_EQ(input.sourceFolder, test.source);
    EXPECT_EQ(input.targetFolder, test.targetFolder);
    // The expected value is an optional, empty for a blank branch, so the actual one is wrapped to
    // compare like with like.
    EXPECT_EQ(std::optional(input.branchName), trimmedNonEmpty(test.branch));
    EXPECT_EQ(input.baseRef, test.baseRef);
    EXPECT_EQ(input.pushToRemote, test.push);
    const std::vector<std::string> globs =
        test.project == shopId ? std::vector<std::string>{".env", "*.local"} : std::vector<std::string>{};
    EXPECT_EQ(input.envCopyGlobs, globs) << "absent globs send an empty list";
  }
  EXPECT_EQ(store->projects.get(), before);
}

// A chosen folder is used as it stands: "~/wt" becomes "/home/u/wt" and gets only the branch's
// folder name, with no project name or "-worktrees" added.
TEST_F(WorkspaceCreationTest, AWorkspacesFolderInTheHomeFolderTakesTheBranchsFolderName) {
  store->setWorkspacesFolder(shopId, "~/wt");
  runner.createError = RunnerError(RunnerError::Kind::gitNotFound, "");
  EXPECT_EQ(failureOf(shopId, "fix/login 12"), "git executable not found");
  ASSERT_EQ(runner.created.size(), 1U);
  EXPECT_EQ(runner.created.front().targetFolder, "/home/u/wt/fix-login-12");
}

// Follows a first worktree through everything it touches: the two workspaces, the active one, the
// windows, the guide and the probes. The repository is real so that a true git snapshot can name
// the primary's branch; the worktree comes from the fixture's runner.
TEST_F(WorkspaceCreationTest, TheFirstWorktreeListsThePrimaryCheckoutOnItsBranchAndBecomesActive) {
  ASSERT_TRUE(fs::is_regular_file("/usr/bin/git")) << "this test needs Debian's git";
  const fs::path repository = windows.folder.path() / "repo";
  ASSERT_NO_FATAL_FAILURE(makeRepository(repository));
  store->updateProject(shopId, [&](TerminalProject& shop) { shop.folderPath = repository.string(); });
  // The snapshot has to be in before the creation. Without it the primary would be called "main"
  // and have no branch.
  git->probeNow(*store->project(shopId));
  ASSERT_TRUE(windows.queue.runUntil([&] { return git->snapshots.get().contains(shopId); }));
  ASSERT_EQ(git->snapshots.get().at(shopId).branch, "trunk");

  // An id no listed workspace has. The window scoped to it shows that any workspace already set,
  // whatever it is, is left alone.
  const UUID elsewhere;
  const auto unscoped = window(shopId, std::nullopt);
  const auto scoped = window(shopId, elsewhere);
  const auto other = window(folderlessId, std::nullopt);
  // Throws away the probes made so far, so that the check at the end sees only those of the
  // creation.
  takeProbedFolders();
  testing::RecordedGuideInstaller guide;
  // The guide is installed only when this default is on, and the recorder is in place before that
  // happens.
  defaults.set(std::string(ProjectStore::autoAddVorlixMdKey), DefaultsValue(true));

  std::variant<Result, std::string> outcome = create(shopId, " feature ");
  ASSERT_TRUE(std::holds_alternative<Result>(outcome)) << std::get<std::string>(outcome);
  const Result& result = std::get<Result>(outcome);
  const std::string target = (windows.folder.path() / "repo-worktrees" / "feature").string();
  const TerminalProject shop = *store->project(shopId);
  ASSERT_TRUE(shop.workspaces);
  // The primary was inserted at the front and the worktree appended, which is why front and back
  // are compared below.
  ASSERT_EQ(shop.workspaces->size(), 2U);
  const ProjectWorkspace& primary = shop.workspaces->front();
  EXPECT_TRUE(primary.isPrimary);
  EXPECT_EQ(primary.name, "trunk");
  EXPECT_EQ(primary.branch, "trunk");
  EXPECT_EQ(primary.folderPath, repository.string());
  const ProjectWorkspace& added = shop.workspaces->back();
  EXPECT_FALSE(added.isPrimary);
  EXPECT_EQ(added.name, "feature");
  EXPECT_EQ(added.branch, "feature");
  EXPECT_EQ(added.folderPath, target);
  EXPECT_EQ(shop.activeWorkspaceId, added.id);
  EXPECT_EQ(shop.folderPath, target);
  // The workspace handed back is the stored one, id included, so a caller can use it to find the
  // workspace again.
  EXPECT_EQ(result.workspace, added);
  EXPECT_EQ(result.pushResult.kind, WorktreeRunner::PushResult::Kind::notRequested);
  EXPECT_TRUE(store->savePending());

  // The window without a workspace goes to the primary and not to the new worktree, though the
  // worktree is now active: it keeps showing the folder it had. Its agent is told once.
  EXPECT_EQ(unscoped->projectScope().workspaceId.get(), primary.id);
  EXPECT_THAT(agentOf(*unscoped).calls, ::testing::ElementsAre("project " + shopId.string()));
  EXPECT_EQ(scoped->projectScope().workspaceId.get(), elsewhere);
  EXPECT_TRUE(agentOf(*scoped).calls.empty());
  // A window of another project is not moved, even though it has no workspace either.
  EXPECT_EQ(other->projectScope().workspaceId.get(), std::nullopt);
  EXPECT_EQ(guide.calls, std::vector<std::string>{target + " vorlix"});
  // One batch: the project's folder, now the worktree's, and each workspace's.
  const std::vector<std::string> probed{repository.string(), target, target};
  // The target is there twice, once as the project's folder and once as the added workspace's. A
  // single element also shows that listing the primary caused no batch of its own.
  EXPECT_THAT(takeProbedFolders(), ::testing::ElementsAre(probed));
}

// The runner answers with values that differ from the request, which shows which ones the store
// takes over.
TEST_F(WorkspaceCreationTest, WhatTheRunnerReportsOfCopiesAndThePushIsPassedOn) {
  runner.outcomeOf = [](const WorktreeRunner::CreateInput& input) {
    WorktreeRunner::CreateOutcome outcome;
    // Differs from the requested target on purpose: the workspace must record the folder the
    // runner made, not the one it was asked for.
    outcome.folderPath = input.targetFolder + "-made";
    outcome.branch = "attached";
    outcome.copiedFiles = {".env"};
    outcome.nonClonefileCount = 2;
    outcome.failedCopies = {"secrets/.env.local"};
    // A failed push does not undo the creation. It is reported beside the new workspace.
    outcome.pushResult = {WorktreeRunner::PushResult::Kind::failed, "origin", "rejected"};
    return outcome;
  };
  std::variant<Result, std::string> outcome = create(shopId, "fix", std::nullopt, std::nullopt, true);
  ASSERT_TRUE(std::holds_alternative<Result>(outcome));
  const Result& result = std::get<Result>(outcome);
  EXPECT_EQ(result.workspace.folderPath, "/a/shop-worktrees/fix-made");
  EXPECT_EQ(result.workspace.branch, "attached");
  // The name stays the requested "fix" although the branch is the runner's "attached".
  EXPECT_EQ(result.workspace.name, "fix");
  EXPECT_EQ(result.nonClonefileCount, 2);
  EXPECT_EQ(result.failedCopies, std::vector<std::string>{"secrets/.env.local"});
  const WorktreeRunner::PushResult failedPush{WorktreeRunner::PushResult::Kind::failed, "origin", "rejected"};
  EXPECT_EQ(result.pushResult, failedPush);
  // No git snapshot of the checkout yet: the primary is "main", on no branch.
  const ProjectWorkspace primary = store->project(shopId)->workspaces->front();
  EXPECT_EQ(primary.name, "main");
  EXPECT_EQ(primary.branch, std::nullopt);
}

// The project disappears between the request and the recording, the one moment when a worktree
// exists that no project can take.
TEST_F(WorkspaceCreationTest, AProjectRemovedWhileGitWorkedLosesItsNewWorktreeAgain) {
  runner.duringCreate = [this] {
    // Edits a copy of the list and sets it whole, while the runner is still inside its create.
    std::vector<TerminalProject> list = store->projects.get();
    std::erase_if(list, [](const TerminalProject& project) { return project.id == shopId; });
    store->setProjects(std::move(list));
  };
  EXPECT_EQ(failureOf(shopId, "fix"), "Source folder does not exist: (project gone)");
  const auto rollbacks = runner.rollbacks();
  ASSERT_EQ(rollbacks.size(), 1U);
  // The rollback gets the checkout the request started from, though the project that named it is
  // gone by then.
  EXPECT_EQ(rollbacks.front().first, "/a/shop");
  EXPECT_EQ(rollbacks.front().second.folderPath, "/a/shop-worktrees/fix");
  // The runner's full outcome reaches the rollback, including that the branch was new.
  EXPECT_TRUE(rollbacks.front().second.createdBranch);
  EXPECT_FALSE(store->project(shopId));
}

// Everything it makes and deletes lies in the fixture's temporary folder.
TEST_F(WorkspaceCreationTest, WithGitInstalledAWorkspaceIsARealWorktreeAndRemovingItDeletesItsFolder) {
  ASSERT_TRUE(fs::is_regular_file("/usr/bin/git")) << "this test needs Debian's git";
  const fs::path repository = windows.folder.path() / "repo";
  ASSERT_NO_FATAL_FAILURE(makeRepository(repository));
  // Declared before the guard below, so it is destroyed after it: the runner is uninstalled while
  // it still exists.
  GitWorktreeRunner gitRunner;
  WorktreeRunner::install(&gitRunner);
  // A shared_ptr built from nullptr and a deleter still calls that deleter, so this acts as a
  // scope guard even when an ASSERT ends the test early.
  const std::shared_ptr<void> uninstall(nullptr, [](void*) { WorktreeRunner::install(nullptr); });
  ProjectStore::Services installed = services();
  installed.gitState = [this] { return git.get(); };
  // Replaces the fixture's store with one built on these services. The project is edited only
  // afterwards, since changes to the earlier store object would be lost with it.
  store.emplace(installed);
  settle(*store);
  store->updateProject(shopId, [&](TerminalProject& shop) { shop.folderPath = repository.string(); });

  std::variant<Result, std::string> outcome = create(shopId, "feature");
  ASSERT_TRUE(std::holds_alternative<Result>(outcome)) << std::get<std::string>(outcome);
  const ProjectWorkspace added = std::get<Result>(outcome).workspace;
  const fs::path target = windows.folder.path() / "repo-worktrees" / "feature";
  EXPECT_EQ(added.folderPath, target.string());
  // The line break and "HEAD " after the path make it match in full, so a longer path that merely
  // begins the same would not pass.
  EXPECT_THAT(testing::runFixtureGit(repository, {"worktree", "list", "--porcelain"}).output,
              ::testing::HasSubstr("worktree " + target.string() + "\nHEAD "));
  EXPECT_TRUE(fs::is_directory(target));

  // Removal goes by the id the creation returned and is run to its end before the disk is looked
  // at.
  TaskHandle<void> removed = spawn(store->removeWorkspace(shopId, added.id), TaskContext(windows.queue));
  finish(removed);
  EXPECT_NO_THROW(removed.result());
  EXPECT_FALSE(fs::exists(target));
  EXPECT_THAT(testing::runFixtureGit(repository, {"worktree", "list"}).output,
              ::testing::Not(::testing::HasSubstr("feature")));
  // Only the worktree's folder goes; the checkout it came from keeps its repository.
  EXPECT_TRUE(fs::is_directory(repository / ".git"));
}

// No runner is installed here, so the store's default one answers, and it refuses. The request
// itself is valid, which shows that the failure comes from the runner.
TEST_F(WorkspaceCreationTest, WithTheStandInRunnerNothingIsMade) {
  ProjectStore::Services standIn = services();
  standIn.gitState = [this] { return git.get(); };
  store.emplace(standIn);
  settle(*store);
  const std::vector<TerminalProject> before = store->projects.get();
  EXPECT_EQ(failureOf(shopId, "fix"), "git failed: worktrees are not available yet");
  EXPECT_EQ(store->projects.get(), before);
  // A failed creation changes nothing, so there is nothing to save either.
  EXPECT_FALSE(store->savePending());
}

}  // namespace
}  // namespace vorlix
