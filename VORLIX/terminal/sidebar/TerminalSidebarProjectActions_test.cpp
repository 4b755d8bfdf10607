/*
 * Drives the sidebar's project and worktree actions against fakes that record what they were
 * asked, with the user's answers scripted. A test sets up projects in memory, queues or presses an
 * answer, lets the queue run dry, and then compares the question shown and the calls recorded.
 * Each fixture test runs twice, once in a terminal window, where plain questions are sheets, and
 * once without a window, where they are application-modal. Folders that must exist are made in the
 * test's own folder; paths under "/nowhere" are the missing ones.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/AsciiText.h"
#include "base/RenderPulse.h"
#include "base/testing/LogCapture.h"
#include "platform/testing/ScriptedInteraction.h"
#include "terminal/agents/AgentManagerRegistry.h"
#include "terminal/sidebar/TerminalSidebarViewModel.h"
#include "terminal/testing/NoAgentRegistry.h"
#include "terminal/testing/TerminalWindows.h"
#include "terminal/windows/TerminalController.h"

namespace vorlix {
namespace {

using Model = TerminalSidebarViewModel;
using Kind = testing::ScriptedInteraction::Kind;

// A project store that keeps its projects in memory and records what the
// sidebar asked of it.
class RecordingProjects final : public ProjectDirectory {
 public:
  std::optional<UUID> currentProjectId() const override { return current; }
  std::optional<TerminalProject> currentProject() const override { return current ? project(*current) : std::nullopt; }
  // Returns a copy, so that a test sees changes only by asking again or by reading the list
  // itself.
  std::optional<TerminalProject> project(const UUID& id) const override {
    for (const TerminalProject& each : list) {
      if (each.id == id) return each;
    }
    return std::nullopt;
  }
  std::vector<TerminalProject> projects() const override { return list; }
  // Only records the choice; the current project stays what the test set.
  void selectProject(const UUID& id) override { selected.push_back(id); }
  void setProjectIcon(const UUID& id, std::string path) override { icons.emplace_back(id, std::move(path)); }
  // Keeps the old name when nothing is left after trimming. The rename test relies on this rule,
  // because the sidebar passes the text on as typed.
  void renameProject(const UUID& id, std::string_view name) override {
    const std::string trimmed(trimmedWhiteSpace(name));
    if (trimmed.empty()) return;
    for (TerminalProject& each : list) {
      if (each.id == id) each.name = trimmed;
    }
  }
  // Recorded even for an id that is not in the list, so a test sees each request, not just each
  // project removed.
  void deleteProject(const UUID& id, bool deleteHistory) override {
    deleted.emplace_back(id, deleteHistory);
    std::erase_if(list, [&](const TerminalProject& each) { return each.id == id; });
  }
  // Really deletes the folders of the extra worktrees and returns one message for each that it
  // could not remove. The id must be in the list, because the project found is read without a
  // check.
  Task<std::vector<std::string>> deleteProjectRemovingWorktrees(UUID id, bool deleteHistory) override {
    std::vector<std::string> errors;
    const std::optional<TerminalProject> found = project(id);
    for (const ProjectWorkspace& workspace : found->workspaces.value_or(std::vector<ProjectWorkspace>{})) {
      // The primary checkout is the user's own folder and stays on disk.
      if (workspace.isPrimary) continue;
      std::error_code error;
      // remove_all() reports no error for a path that does not exist but counts 0 removed entries,
      // so the zero is what turns "/nowhere/stuck" into a failure.
      if (std::filesystem::remove_all(workspace.folderPath, error) == 0 || error) {
        errors.push_back("Couldn't remove " + workspace.folderPath);
      }
    }
    // The folders go first; the shared helper then records the request and drops the project,
    // whatever errors were collected.
    deleteProject(id, deleteHistory);
    co_return errors;
  }
  // Accepts anything and checks no folder, so a refusal seen in a test comes from the sidebar.
  std::optional<TerminalProject> addProject(std::string_view name, std::string folderPath,
                                            std::optional<std::string> browserURL) override {
    TerminalProject added{.id = UUID(), .name = std::string(name), .folderPath = std::move(folderPath)};
    added.browserDefaultURL = std::move(browserURL);
    list.push_back(added);
    return added;
  }
  // Records the request and also makes the workspace active, so that a later action in the same
  // test starts from the new one.
  bool switchWorkspace(const UUID& projectId, const UUID& workspaceId) override {
    activated.emplace_back(projectId, workspaceId);
    for (TerminalProject& each : list) {
      if (each.id == projectId) each.activeWorkspaceId = workspaceId;
    }
    return true;
  }
  bool showProject(const UUID& id, const PlatformWindow* window) override {
    shown.emplace_back(id, window);
    return true;
  }
  // Only records the request. The workspace stays in the project, and the test can go on using its
  // entry.
  Task<bool> removeWorkspace(UUID projectId, ProjectWorkspace workspace) override {
    removedWorkspaces.emplace_back(projectId, workspace.id);
    co_return true;
  }

  std::vector<TerminalProject> list;
  std::optional<UUID> current;
  std::vector<UUID> selected;
  std::vector<std::pair<UUID, std::string>> icons;
  std::vector<std::pair<UUID, bool>> deleted;
  std::vector<TerminalProject> added;
  std::vector<std::pair<UUID, UUID>> activated;
  std::vector<std::pair<UUID, const PlatformWindow*>> shown;
  std::vector<std::pair<UUID, UUID>> removedWorkspaces;
};

class StreamingAgents final : public testing::NoAgentRegistry {
 public:
  // With no id set the comparison is false for every project, so by default no agent runs.
  bool isProjectStreaming(const UUID& projectId) const override { return streaming == projectId; }

  std::optional<UUID> streaming;
};

// Answers the status check as told and records what it was asked.
class ScriptedRunner final : public WorkspaceRunner {
 public:
  // The folder is recorded before answering, which lets a test see both that the check ran and
  // which worktree it was for. No value means that the status is unknown.
  std::optional<bool> hasUncommittedChanges(const std::string& folder) override {
    checked.push_back(folder);
    return dirty;
  }
  void openPullRequestFlow(PullRequest request) override {
    requests.push_back(request);
    // Reports the failure before returning, so the warning is started within the same run of the
    // queue.
    if (failure && request.onError) request.onError(*failure);
  }

  std::optional<bool> dirty;
  std::optional<std::string> failure;
  std::vector<std::string> checked;
  std::vector<PullRequest> requests;
};

// Gives every workspace a new id, so two with the same name or folder remain distinct.
ProjectWorkspace workspace(std::string name, std::string folder, bool primary = false) {
  return ProjectWorkspace{.id = UUID(), .name = std::move(name), .folderPath = std::move(folder), .isPrimary = primary};
}

// A sidebar over the test's own project store, agents and runner, hosted by
// a terminal window or by none.
class ProjectActions : public ::testing::TestWithParam<bool> {
 protected:
  ProjectActions() {
    RenderPulse::install(&pulse);
    // The model asks through the shared interaction, so the scripted one has to be in place before
    // any action runs.
    Interaction::install(interaction);
    // The home folder lies in the test's own folder, and a tilde in a test never reaches the real
    // one.
    home = windows.folder.path() / "home";
    std::filesystem::create_directories(home);
    environment.variables.emplace("HOME", home.string());
    // The fakes are handed over as pointers to members of the fixture. The content type goes by
    // the file's ending alone: ".png" is an image, ".txt" is text and anything else is unknown, so
    // no image file has to exist.
    Model::Services services{
        .defaults = &windows.defaults,
        .queue = &windows.queue,
        .archives = nullptr,
        .sessions = nullptr,
        .pins = nullptr,
        .recentFolders = nullptr,
        .directory = &projects,
        .agents = &agents,
        .runner = &runner,
        .environment = &environment,
        .contentTypeOf = [](const std::string& path) -> std::optional<std::string> {
          if (path.ends_with(".png")) return "image/png";
          if (path.ends_with(".txt")) return "text/plain";
          return std::nullopt;
        },
        .presentProjectSettings = [this](const UUID& id, PlatformWindow* window) { settings.emplace_back(id, window); },
    };
    model = SidebarVMBase::make<Model>(services);
    // Only the hosted variant opens a window; in the other one the host stays null, which is also
    // what the tests then expect to be passed on.
    if (hosted()) {
      controller = windows.open();
      host = windows.viewOf(*controller);
      model->setHostWindow(host);
    }
  }
  // The installed pulse is a member and is about to be destroyed, so it must not stay installed.
  ~ProjectActions() override { RenderPulse::install(nullptr); }

  bool hosted() const { return GetParam(); }
  // Runs the queue, waiting for what blocking work posts back.
  void settle() {
    // The first run does what is already queued. The loop then ends only when 100 milliseconds
    // pass without a new post.
    windows.queue.runUntilIdle();
    while (windows.queue.waitForPost(std::chrono::milliseconds(100))) windows.queue.runUntilIdle();
  }
  // The user presses the button of the next plain question: a sheet on the
  // host, else an application-modal one. Called before the queue runs.
  void pressNext(int button) {
    // A modal answer is queued before the question appears, whereas a sheet must be showing before
    // it can be answered. The hosted branch therefore runs the queue first.
    if (!hosted()) {
      interaction.answerConfirm(button);
      return;
    }
    settle();
    // A failed assertion here leaves only this helper; the test that called it goes on.
    ASSERT_TRUE(interaction.answerSheet(button));
  }
  // At least one question must have been asked, as back() on an empty list is undefined.
  const testing::ScriptedInteraction::Question& lastAsked() const { return interaction.asked().back(); }
  std::optional<WindowId> hostId() const { return host != nullptr ? std::optional(host->id()) : std::nullopt; }

  // The reference points into the vector of projects, so adding another project can invalidate it.
  // Tests that add more take the id or finish their changes first.
  TerminalProject& addProject(std::string name, std::optional<std::string> folder,
                              std::vector<ProjectWorkspace> workspaces = {}) {
    TerminalProject project{.id = UUID(), .name = std::move(name), .folderPath = std::move(folder)};
    // An empty list leaves the workspaces unset, as for a project that never had any.
    if (!workspaces.empty()) project.workspaces = std::move(workspaces);
    projects.list.push_back(std::move(project));
    return projects.list.back();
  }
  // Creates the folder as well, so the path returned exists; asking again for the same name gives
  // the same folder.
  std::string folder(const std::string& name) {
    const std::filesystem::path path = windows.folder.path() / name;
    std::filesystem::create_directories(path);
    return path.string();
  }

  testing::TerminalWindows windows;
  // Declared after the windows, whose defaults it takes when constructed; members are initialized
  // in the order of declaration.
  RenderPulse pulse{windows.defaults};
  testing::ScriptedInteraction interaction;
  // The account lookup yields nothing, which leaves the HOME variable set in the constructor as
  // the source of the home folder.
  Environment environment{.user = ::getuid(), .accountHome = [](uid_t) { return std::optional<std::string>(); }};
  std::filesystem::path home;
  RecordingProjects projects;
  StreamingAgents agents;
  ScriptedRunner runner;
  std::vector<std::pair<UUID, PlatformWindow*>> settings;
  std::shared_ptr<Model> model;
  std::shared_ptr<TerminalController> controller;
  PlatformWindow* host = nullptr;
};

// Bool() runs each test with false and with true, and the names make a failure show which variant
// it was.
INSTANTIATE_TEST_SUITE_P(HostedOrModal, ProjectActions, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Hosted" : "Modal"; });


// Counts from 1, so 3 gives wt1, wt2 and wt3, and 0 gives an empty list.
std::vector<std::string> namesOf(std::size_t count) {
  std::vector<std::string> names;
  for (std::size_t index = 1; index <= count; ++index) names.push_back("wt" + std::to_string(index));
  return names;
}

TEST_P(ProjectActions, DeleteDialogCountsNamesAndOffersBoxesByExtraWorktrees) {
  struct Case {
    std::size_t worktrees;
    std::string informative;
    std::vector<std::string> boxes;
  };
  const std::string worktreeBox = "Also delete on-disk worktrees (uncommitted changes will be lost)";
  const std::string historyBox = "Also delete agent history (otherwise sessions are kept globally)";
  const std::string moves = "Open windows in this project will move to another project.";
  // The primary checkout is not counted. Three names are the most that are listed: five worktrees
  // still give the count 5, but the names end with an ellipsis after wt3. With no extra worktree
  // both the sentence and the worktree box are missing.
  const std::vector<Case> cases{
      {0, moves, {historyBox}},
      {1, "This project has 1 extra worktree (wt1). " + moves, {worktreeBox, historyBox}},
      {3, "This project has 3 extra worktrees (wt1, wt2, wt3). " + moves, {worktreeBox, historyBox}},
      {5, "This project has 5 extra worktrees (wt1, wt2, wt3, …). " + moves, {worktreeBox, historyBox}},
  };
  for (const Case& c : cases) {
    std::vector<ProjectWorkspace> workspaces{workspace("main", folder("main"), true)};
    for (const std::string& name : namesOf(c.worktrees)) workspaces.push_back(workspace(name, "/nowhere/" + name));
    // Only the id is kept, because the reference returned does not survive later additions.
    const UUID id = addProject("Shop", folder("shop"), workspaces).id;
    // Button 1 is "Cancel". All boxes are ticked, so a deletion that looked at the boxes alone
    // would show up below.
    interaction.answerOptions(1, std::vector<bool>(c.boxes.size(), true));
    model->deleteProject(id);
    settle();
    const auto& asked = lastAsked();
    EXPECT_EQ(asked.kind, Kind::confirmWithOptions) << c.worktrees;
    EXPECT_EQ(asked.message, "Delete \"Shop\"?");
    EXPECT_EQ(asked.informative, c.informative);
    EXPECT_EQ(asked.buttons, (std::vector<std::string>{"Delete", "Cancel"}));
    // Both sides are empty in the modal variant, where the question belongs to no window.
    EXPECT_EQ(asked.sheetOn, hostId());
    std::vector<std::string> titles;
    for (const CheckOption& box : asked.boxes) {
      titles.push_back(box.title);
      // Neither box may start ticked, since both destroy data.
      EXPECT_FALSE(box.checked);
    }
    EXPECT_EQ(titles, c.boxes) << c.worktrees;
    // Cancel deletes nothing, whatever the boxes said.
    EXPECT_TRUE(projects.deleted.empty());
    // Each case starts with an empty store, so its project is the only one.
    projects.list.clear();
  }
}

TEST_P(ProjectActions, AgentWarningComesFirstAndItsEscapeKeepsTheProject) {
  const UUID id = addProject("Shop", folder("shop")).id;
  // The fake agent now runs in this project, which sends the deletion through the warning.
  agents.streaming = id;
  model->deleteProject(id);
  pressNext(1);  // "Keep Running", the button Escape answers
  settle();
  // One question means that the delete dialog did not follow the refused warning.
  ASSERT_EQ(interaction.asked().size(), 1U);
  EXPECT_EQ(lastAsked().message, "An agent is running in \"Shop\"");
  EXPECT_EQ(lastAsked().informative, "Deleting the project will cancel the in-flight turn. Continue?");
  EXPECT_EQ(lastAsked().buttons, (std::vector<std::string>{"Cancel & Continue", "Keep Running"}));
  EXPECT_TRUE(projects.deleted.empty());

  model->deleteProject(id);
  pressNext(0);
  // Queued before the queue runs again, because accepting the warning brings up the delete dialog
  // in the next run.
  interaction.answerOptions(0, {true});
  settle();
  // One question from the first attempt and two from the second, the warning and the delete
  // dialog.
  ASSERT_EQ(interaction.asked().size(), 3U);
  EXPECT_EQ(lastAsked().kind, Kind::confirmWithOptions);
  EXPECT_EQ(projects.deleted, (std::vector<std::pair<UUID, bool>>{{id, true}}));
}

TEST_P(ProjectActions, WorktreeBoxDecidesWhetherFoldersGoAndFailuresAreListed) {
  const std::string kept = folder("kept-wt");
  const UUID plain = addProject("Plain", folder("plain"), {workspace("main", folder("plain"), true),
                                                           workspace("kept", kept)})
                         .id;
  // The first value is the worktree box and the second the history box. With both off the project
  // goes, but the folder and the history stay.
  interaction.answerOptions(0, {false, false});
  model->deleteProject(plain);
  settle();
  EXPECT_TRUE(std::filesystem::exists(kept));
  EXPECT_EQ(projects.deleted, (std::vector<std::pair<UUID, bool>>{{plain, false}}));

  const std::string gone = folder("gone-wt");
  // The "gone" folder exists and can be removed. The "stuck" one never existed, which the fake
  // store reports as a failure, so one run covers both outcomes.
  const UUID removing = addProject("Rm", folder("rm"), {workspace("main", folder("rm"), true),
                                                        workspace("gone", gone), workspace("stuck", "/nowhere/stuck")})
                            .id;
  interaction.answerOptions(0, {true, false});
  model->deleteProject(removing);
  settle();
  EXPECT_FALSE(std::filesystem::exists(gone));
  // The worktree box must not be taken for the history box: with {true, false} the history is
  // kept.
  EXPECT_EQ(projects.deleted.back(), std::make_pair(removing, false));
  EXPECT_EQ(lastAsked().kind, Kind::warning);
  EXPECT_EQ(lastAsked().message, "Some worktrees couldn't be removed");
  EXPECT_EQ(lastAsked().informative, "Couldn't remove /nowhere/stuck");
  // The warning belongs to the same window as the question before it, or to none.
  EXPECT_EQ(lastAsked().sheetOn, hostId());
  // The application-modal one waits for the user.
  if (!hosted()) {
    EXPECT_TRUE(interaction.dismissWarning());
  }
}

TEST_P(ProjectActions, RenameOffersTheNameAndIgnoresBlanks) {
  const UUID id = addProject("Shop", folder("shop")).id;
  // The first button is pressed, so it is the trimming in the store that turns this text down and
  // not the answer.
  interaction.answerPrompt(0, "   \t ");
  model->renameProject(id);
  settle();
  EXPECT_EQ(lastAsked().kind, Kind::prompt);
  EXPECT_EQ(lastAsked().message, "Rename Project");
  EXPECT_EQ(lastAsked().initialText, "Shop");
  EXPECT_EQ(projects.list.front().name, "Shop");

  // Here the text would do, but button 1 cancels, so the name must stay.
  interaction.answerPrompt(1, "Cancelled");
  model->renameProject(id);
  settle();
  EXPECT_EQ(projects.list.front().name, "Shop");

  // The answer still counts once the sidebar has gone.
  interaction.answerPrompt(0, " Store ");
  model->renameProject(id);
  // The model goes after the rename has started and before the queue runs. The new name still
  // arrives, trimmed, because the task holds only the directory and not the model.
  model.reset();
  settle();
  EXPECT_EQ(projects.list.front().name, "Store");
}

TEST_P(ProjectActions, FolderCheckIsSilentForExistingFoldersAndNamesTheMissingOne) {
  // Makes "~/code" exist in the test's home folder, so the check must expand the tilde to stay
  // silent.
  std::filesystem::create_directories(home / "code");
  const UUID tilde = addProject("Tilde", "~/code").id;
  // The white space around the path has to go before the folder is looked up and named in the
  // question.
  const UUID padded = addProject("Padded", "  /nowhere/here \n").id;
  const UUID unset = addProject("Unset", std::nullopt).id;
  const std::string own = folder("own");
  TerminalProject& worktreeGone = addProject("Wt", own, {workspace("main", own, true), workspace("f", "/nowhere/f")});
  // The project's own folder exists, but the active worktree's does not, and that is the one
  // checked. The reference is still valid here because no project has been added since.
  worktreeGone.activeWorkspaceId = worktreeGone.workspaces->back().id;
  const UUID gone = worktreeGone.id;

  model->checkProjectFolder(tilde);
  settle();
  // The existing folder brings up no question, in a window or without one.
  EXPECT_TRUE(interaction.asked().empty());

  struct Case {
    UUID id;
    std::string message;
    std::string informative;
  };
  const std::string advice = "Update the project's folder in Project Settings to point at a valid checkout.";
  const std::vector<Case> cases{
      {padded, "Project folder is missing",
       "The folder for \"Padded\" no longer exists:\n/nowhere/here\n\n" + advice},
      {unset, "Project has no folder",
       "\"Unset\" doesn't have a folder set yet. Set one in Project Settings so new tabs land in the right place "
       "instead of $HOME."},
      {gone, "Project folder is missing", "The folder for \"Wt\" no longer exists:\n/nowhere/f\n\n" + advice},
  };
  for (const Case& c : cases) {
    model->checkProjectFolder(c.id);
    // Button 0 opens the settings. It has to be given before the final settle(), as the modal
    // question takes its answer from those queued beforehand.
    pressNext(0);
    settle();
    EXPECT_EQ(lastAsked().message, c.message);
    EXPECT_EQ(lastAsked().informative, c.informative);
    EXPECT_EQ(lastAsked().buttons, (std::vector<std::string>{"Open Project Settings…", "Cancel"}));
    ASSERT_FALSE(settings.empty());
    // The settings open for the project in question and on the sidebar's window, which is null in
    // the modal variant.
    EXPECT_EQ(settings.back(), std::make_pair(c.id, host));
  }
}

TEST_P(ProjectActions, DroppedImagesBecomeTheIconAndOtherFilesAreRefused) {
  const UUID id = addProject("Shop", folder("shop")).id;
  EXPECT_TRUE(model->acceptProjectIconDrop("/pics/logo.png", id));
  EXPECT_FALSE(model->acceptProjectIconDrop("/docs/notes.txt", id));
  EXPECT_FALSE(model->acceptProjectIconDrop("/docs/unknown", id));
  // The file alone would be accepted; the unknown project is the reason for refusing it.
  EXPECT_FALSE(model->acceptProjectIconDrop("/pics/logo.png", UUID()));
  // A single entry shows that the three refused drops never reached the store.
  EXPECT_EQ(projects.icons, (std::vector<std::pair<UUID, std::string>>{{id, "/pics/logo.png"}}));

  // The chooser path sets the icon as chosen, without asking for the content type; the image
  // filter is part of the chooser's options.
  interaction.answerChoice("/pics/chosen.png");
  model->chooseProjectIcon(id);
  settle();
  EXPECT_EQ(lastAsked().chooser.title, "Choose Project Icon");
  EXPECT_EQ(lastAsked().chooser.prompt, "Set Icon");
  EXPECT_EQ(lastAsked().chooser.mimeTypes, (std::vector<std::string>{"image/*"}));
  EXPECT_EQ(projects.icons.back(), std::make_pair(id, std::string("/pics/chosen.png")));
}

TEST_P(ProjectActions, ProjectsComeOnlyFromExistingFolders) {
  const std::string app = folder("app");
  // The trailing slash is there on purpose: the name must still be "app" and not empty.
  const std::optional<TerminalProject> added = model->addProjectFromFolder(app + "/");
  ASSERT_TRUE(added);
  EXPECT_EQ(added->name, "app");
  EXPECT_EQ(projects.selected, std::vector<UUID>{added->id});
  // Refused by the sidebar before the store is asked, as the fake store would add any folder.
  EXPECT_FALSE(model->addProjectFromFolder("/nowhere/app"));

  std::filesystem::create_directories(home / "made");
  model->createProjectFromNewProjectSheet("~/made", "Made", "http://localhost:3000");
  // The folder was not made, so no project appears and the count below stays at 2: "app" and
  // "Made".
  model->createProjectFromLinkedRepository("~/missing", "Missing");
  ASSERT_EQ(projects.list.size(), 2U);
  // The stored path is the expanded one, without a tilde.
  EXPECT_EQ(projects.list.back().folderPath, (home / "made").string());
  EXPECT_EQ(projects.list.back().browserDefaultURL, "http://localhost:3000");
}

// The current project with its primary checkout and two worktrees, the
// first of them active.
struct Workspaces {
  UUID project;
  ProjectWorkspace primary;
  ProjectWorkspace active;
  ProjectWorkspace other;
};

// Adds to the fixture a project that is current both in the store and in the model, which the
// worktree actions start from.
class WorktreeActions : public ProjectActions {
 protected:
  // The caller chooses the active worktree's folder, which may be empty; the other two are
  // created. The workspaces are stored in the order primary, active, other, and one test reaches
  // them by these positions.
  Workspaces current(std::string activeFolder) {
    const std::string primaryFolder = folder("repo");
    Workspaces made{UUID(), workspace("main", primaryFolder, true), workspace("feature", std::move(activeFolder)),
                    workspace("other", folder("other"))};
    TerminalProject& project = addProject("Repo", primaryFolder, {made.primary, made.active, made.other});
    project.activeWorkspaceId = made.active.id;
    made.project = project.id;
    projects.current = project.id;
    // The model keeps its own current project, so setting the store's alone would not be enough
    // for its actions to find one.
    model->currentProjectId.set(project.id);
    return made;
  }
};

// A derived fixture needs its own instantiation; the one for the base class does not cover its
// tests.
INSTANTIATE_TEST_SUITE_P(HostedOrModal, WorktreeActions, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Hosted" : "Modal"; });

TEST_P(WorktreeActions, SwitchingToTheActiveWorkspaceRunsNothing) {
  const Workspaces w = current(folder("feature"));
  // The worktree has changes, so if switching to the active workspace got as far as the status
  // check, it would ask.
  runner.dirty = true;
  model->switchWorkspace(w.active.id);
  settle();
  EXPECT_TRUE(runner.checked.empty());
  EXPECT_TRUE(projects.activated.empty());
  EXPECT_TRUE(interaction.asked().empty());
}

TEST_P(WorktreeActions, LeavingADirtyWorktreeAsksAndOnlySwitchAnywaySwitches) {
  const Workspaces w = current(folder("feature"));
  runner.dirty = true;
  model->switchWorkspace(w.other.id);
  // Button 1 is "Cancel": the question was asked, yet nothing is activated.
  pressNext(1);
  settle();
  // The folder checked is that of the worktree being left, not of the one being opened.
  EXPECT_EQ(runner.checked, std::vector<std::string>{w.active.folderPath});
  EXPECT_EQ(lastAsked().message, "Worktree \"feature\" has uncommitted changes");
  EXPECT_EQ(lastAsked().buttons, (std::vector<std::string>{"Switch Anyway", "Cancel"}));
  EXPECT_TRUE(projects.activated.empty());

  model->switchWorkspace(w.other.id);
  pressNext(0);
  settle();
  EXPECT_EQ(projects.activated, (std::vector<std::pair<UUID, UUID>>{{w.project, w.other.id}}));
  // After the switch the project is shown in the sidebar's window, or with a null window when
  // there is none.
  EXPECT_EQ(projects.shown, (std::vector<std::pair<UUID, const PlatformWindow*>>{{w.project, host}}));
}

TEST_P(WorktreeActions, UnknownStatusOrAnEmptyFolderSwitchesWithoutAsking) {
  // The first round has a folder with an unknown status. The second has an empty folder and a
  // runner that would report changes, so the absence of a question there is due to the folder.
  for (const bool emptyFolder : {false, true}) {
    // Both records are cleared, because current() adds a new project with new ids each round.
    projects.list.clear();
    projects.activated.clear();
    const Workspaces w = current(emptyFolder ? "" : folder("feature"));
    runner.dirty = emptyFolder ? std::optional<bool>(true) : std::nullopt;
    model->switchWorkspace(w.other.id);
    settle();
    EXPECT_TRUE(interaction.asked().empty()) << emptyFolder;
    EXPECT_EQ(projects.activated, (std::vector<std::pair<UUID, UUID>>{{w.project, w.other.id}})) << emptyFolder;
  }
}

TEST_P(WorktreeActions, MissingTargetFoldersOfferRemovalOrTheSettings) {
  const Workspaces w = current(folder("feature"));
  TerminalProject& project = projects.list.back();
  // Positions 2 and 0 are the other worktree and the primary checkout, in the order in which
  // current() stores them. Both now point to folders that do not exist.
  project.workspaces->at(2).folderPath = "/nowhere/other";
  project.workspaces->at(0).folderPath = "/nowhere/repo";

  model->switchWorkspace(w.other.id);
  pressNext(1);  // "Keep", which Escape answers
  settle();
  EXPECT_EQ(lastAsked().message, "Worktree folder is missing");
  EXPECT_EQ(lastAsked().informative,
            "The folder for \"other\" no longer exists:\n/nowhere/other\n\nOpening a tab here would land you in a "
            "shell at $HOME. Remove the worktree entry?");
  EXPECT_EQ(lastAsked().buttons, (std::vector<std::string>{"Remove Worktree", "Keep"}));
  EXPECT_TRUE(projects.removedWorkspaces.empty());

  // The same switch again, this time accepted. It asks anew, since keeping the entry changed
  // nothing.
  model->switchWorkspace(w.other.id);
  pressNext(0);
  settle();
  EXPECT_EQ(projects.removedWorkspaces, (std::vector<std::pair<UUID, UUID>>{{w.project, w.other.id}}));

  // The primary checkout cannot be removed like a worktree, so its missing folder leads to the
  // project settings instead.
  model->switchWorkspace(w.primary.id);
  pressNext(0);
  settle();
  EXPECT_EQ(lastAsked().message, "Primary folder is missing");
  EXPECT_EQ(lastAsked().buttons, (std::vector<std::string>{"Open Project Settings…", "Cancel"}));
  EXPECT_EQ(settings, (std::vector<std::pair<UUID, PlatformWindow*>>{{w.project, host}}));
  EXPECT_TRUE(projects.activated.empty());
  // A missing target is noticed before the status check, so the runner was never asked about the
  // worktree being left.
  EXPECT_TRUE(runner.checked.empty());
}

TEST_P(WorktreeActions, PullRequestsOnlyForAnActiveWorktreeWithTheDraftChoice) {
  // No project is current yet, so nothing may be asked.
  model->openPullRequest();
  settle();
  EXPECT_TRUE(interaction.asked().empty());

  const Workspaces w = current(folder("feature"));
  // A pull request needs an extra worktree; with the primary checkout active nothing may be asked
  // either.
  projects.list.back().activeWorkspaceId = w.primary.id;
  model->openPullRequest();
  settle();
  EXPECT_TRUE(interaction.asked().empty());

  projects.list.back().activeWorkspaceId = w.active.id;
  // Queued before the action because the question takes its answer while settle() runs. Button 0
  // goes on, and the ticked box asks for a draft.
  interaction.answerOptions(0, {true});
  model->openPullRequest();
  settle();
  EXPECT_EQ(lastAsked().message, "Open PR for \"feature\"");
  EXPECT_EQ(lastAsked().buttons, (std::vector<std::string>{"Open PR", "Cancel"}));
  ASSERT_EQ(lastAsked().boxes.size(), 1U);
  EXPECT_EQ(lastAsked().boxes.front().title, "Open as draft");
  // The box starts unticked, so the draft below can only come from the scripted answer.
  EXPECT_FALSE(lastAsked().boxes.front().checked);
  ASSERT_EQ(runner.requests.size(), 1U);
  EXPECT_TRUE(runner.requests.front().draft);
  EXPECT_EQ(runner.requests.front().workspace.id, w.active.id);
  EXPECT_EQ(runner.requests.front().projectId, w.project);

  interaction.answerOptions(1, {true});
  model->openPullRequest();
  settle();
  // Still the one request from before: cancelling makes none, even with the draft box ticked.
  EXPECT_EQ(runner.requests.size(), 1U);
}

TEST_P(WorktreeActions, AFailedPullRequestWarnsOnTheWindowThatAsked) {
  current(folder("feature"));
  // Makes the fake runner call the request's error callback with this text, which must appear as
  // the warning's details.
  runner.failure = "no remote named origin";
  interaction.answerOptions(0, {false});
  model->openPullRequest();
  settle();
  EXPECT_EQ(lastAsked().kind, Kind::warning);
  EXPECT_EQ(lastAsked().message, "Couldn't open the pull request");
  EXPECT_EQ(lastAsked().informative, "no remote named origin");
  // The sheet sits on the window that the pull request was started from; in the modal variant both
  // sides are empty.
  EXPECT_EQ(lastAsked().sheetOn, hostId());
  if (!hosted()) {
    EXPECT_TRUE(interaction.dismissWarning());
  }
}

// Tests the process-wide runner itself, without the fixture and its scripted one. It has to give a
// definite outcome in both cases: an unknown status, which lets a switch go ahead, and a message
// for the pull request.
TEST(WorkspaceRunnerStandIn, KnowsNoStatusAndFailsPullRequestsPlainly) {
  WorkspaceRunner& standIn = WorkspaceRunner::shared();
  testing::LogCapture log;
  EXPECT_EQ(standIn.hasUncommittedChanges("/tmp"), std::nullopt);
  // A second call for another folder, so that the count below can tell one notice per process from
  // one per call.
  EXPECT_EQ(standIn.hasUncommittedChanges("/"), std::nullopt);
  const std::vector<std::string> lines = log.lines();
  // Once per process: no other test reaches the stand-in's status check.
  EXPECT_EQ(std::ranges::count(lines, std::string("notice (WorkspaceRunner): worktree status check unavailable")), 1);
  std::optional<std::string> told;
  standIn.openPullRequestFlow({.workspace = {},
                               .draft = false,
                               .projectId = UUID(),
                               .onError = [&](std::string message) { told = std::move(message); }});
  // Read straight after the call with no queue run in between, so the error callback must have
  // been called before it returned.
  EXPECT_EQ(told, "Opening pull requests is not available in this version.");
}

}  // namespace
}  // namespace vorlix
