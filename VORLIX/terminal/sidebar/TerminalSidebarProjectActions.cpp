// The sidebar's actions on whole projects: icon, rename, delete, creation
// and the folder check.

#include <filesystem>
#include <system_error>
#include <utility>

#include "base/HomeRelativePath.h"
#include "terminal/agents/AgentManagerRegistry.h"
#include "terminal/sidebar/TerminalSidebarViewModel.h"

namespace vorlix {
namespace {

// One reader for the whole process, built on first use and handed out by reference so that
// installing replaces it for every later call. Until then it is an empty function, and a dropped
// file has no known type.
TerminalSidebarViewModel::ContentTypeReader& installedContentTypeReader() {
  static TerminalSidebarViewModel::ContentTypeReader reader;
  return reader;
}

std::vector<std::string> buttonsOf(const SidebarDialog& dialog) { return dialog.buttons; }

std::vector<CheckOption> boxesOf(const SidebarDialog& dialog) {
  std::vector<CheckOption> boxes;
  for (const SidebarDialogCheckbox& box : dialog.checkboxes) boxes.emplace_back(box.title, box.checked);
  return boxes;
}

// The arguments are taken by value because the coroutine goes on after its caller has returned.
// The directory is held as a plain pointer and must outlive the open chooser.
Task<void> applyChosenIcon(ProjectDirectory* directory, UUID projectId, ChooserOptions options) {
  const std::optional<std::string> path = co_await Interaction::shared().chooseFile(std::move(options));
  // No path, or an empty one, leaves the project's icon as it was.
  if (path && !path->empty()) directory->setProjectIcon(projectId, *path);
}

// Needs only the directory and the field, so it applies the name even once
// the model is gone.
Task<void> applyRename(ProjectDirectory* directory, UUID projectId, SidebarDialog dialog) {
  // A dialog without a field prompts with an empty text and placeholder.
  const SidebarDialogField field = dialog.field.value_or(SidebarDialogField{});
  const PromptAnswer answer = co_await Interaction::shared().prompt(dialog.message, dialog.informative, field.value,
                                                                    field.placeholder, buttonsOf(dialog));
  // Only the first button renames. The text goes on untrimmed, so what happens to a blank name is
  // up to the directory.
  if (answer.button == 0) directory->renameProject(projectId, answer.text);
}

bool isDirectory(const std::filesystem::path& path) {
  std::error_code error;
  // With the error code overload a path that cannot be examined counts as no directory instead of
  // throwing.
  return std::filesystem::is_directory(path, error);
}

}  // namespace

// Serves the models whose services bring no reader of their own; acceptProjectIconDrop() prefers
// the one in the services.
void TerminalSidebarViewModel::installContentTypeReader(ContentTypeReader reader) {
  installedContentTypeReader() = std::move(reader);
}

// The directory given with the services wins over the installed one. The result can be null, so
// the actions here check it before use, and those that run after a question fetch it again.
ProjectDirectory* TerminalSidebarViewModel::directory() const {
  return services_.directory != nullptr ? services_.directory : ProjectDirectory::installed();
}

std::string TerminalSidebarViewModel::expandedPath(std::string_view path) const {
  const Environment& environment = services_.environment != nullptr ? *services_.environment : Environment::process();
  return expandingTilde(path, environment).string();
}

// The tilde is expanded first, since the file system knows nothing of it. A failing lookup counts
// as a missing path.
bool TerminalSidebarViewModel::pathExists(std::string_view path) const {
  std::error_code error;
  return std::filesystem::exists(expandedPath(path), error);
}

std::optional<WindowId> TerminalSidebarViewModel::hostWindowId() const {
  const PlatformWindow* const window = hostWindow();
  return window != nullptr ? std::optional<WindowId>(window->id()) : std::nullopt;
}

// Puts the question on the host window as a sheet, or asks application-modally when there is no
// host. The answer is the index of the pressed button in the dialog's list, so the order of the
// buttons there decides what 0 means to the callers.
Task<int> TerminalSidebarViewModel::ask(SidebarDialog dialog) const {
  if (const std::optional<WindowId> window = hostWindowId()) {
    return Interaction::shared().sheet(
        SheetQuestion(std::move(dialog.message), std::move(dialog.informative), std::move(dialog.buttons), *window));
  }
  return Interaction::shared().confirm(std::move(dialog.message), std::move(dialog.informative),
                                       std::move(dialog.buttons));
}

Task<OptionsAnswer> TerminalSidebarViewModel::askWithOptions(SidebarDialog dialog) const {
  std::vector<CheckOption> boxes = boxesOf(dialog);
  // The window goes along as an optional, so one call covers both the hosted and the unhosted
  // sidebar.
  return Interaction::shared().confirmWithOptions(std::move(dialog.message), std::move(dialog.informative),
                                                  std::move(boxes), std::move(dialog.buttons), hostWindowId());
}

void TerminalSidebarViewModel::tell(const SidebarDialog& dialog, std::optional<WindowId> window) const {
  start(Interaction::shared().warning(dialog.message, dialog.informative, window));
}

// Runs the task on the model's queue and drops the handle. Nobody waits for a result, so each task
// must apply or report its own outcome.
void TerminalSidebarViewModel::start(Task<void> task) const {
  static_cast<void>(spawn(std::move(task), TaskContext(queue_)));
}

void TerminalSidebarViewModel::chooseProjectIcon(const UUID& projectId) {
  ProjectDirectory* const projects = directory();
  // Checked before the chooser opens, so that the user is not asked to pick an icon for an unknown
  // project.
  if (projects == nullptr || !projects->project(projectId)) return;
  ChooserOptions options;
  options.title = ProjectDialogs::iconChooserTitle;
  options.prompt = ProjectDialogs::iconChooserPrompt;
  options.mimeTypes = {"image/*"};
  start(applyChosenIcon(projects, projectId, std::move(options)));
}

bool TerminalSidebarViewModel::acceptProjectIconDrop(const std::string& path, const UUID& projectId) {
  ProjectDirectory* const projects = directory();
  if (projects == nullptr || !projects->project(projectId)) return false;
  // An empty function in the services means the installed reader, which may be empty as well; the
  // line below then yields no type.
  const ContentTypeReader& reader = services_.contentTypeOf ? services_.contentTypeOf : installedContentTypeReader();
  const std::optional<std::string> type = reader ? reader(path) : std::nullopt;
  // An unknown type is refused just like a known one that is no image.
  if (!type || !type->starts_with("image/")) return false;
  projects->setProjectIcon(projectId, path);
  return true;
}

void TerminalSidebarViewModel::renameProject(const UUID& projectId) {
  ProjectDirectory* const projects = directory();
  if (projects == nullptr) return;
  const std::optional<TerminalProject> project = projects->project(projectId);
  if (!project) return;
  start(applyRename(projects, projectId, ProjectDialogs::rename(*project)));
}

// A project with a running agent gets a warning first, and the delete dialog follows only if the
// user goes on. Without an agent the delete dialog comes at once.
void TerminalSidebarViewModel::deleteProject(const UUID& projectId) {
  ProjectDirectory* const projects = directory();
  if (projects == nullptr) return;
  const std::optional<TerminalProject> project = projects->project(projectId);
  if (!project) return;
  AgentManagerRegistry& agents = services_.agents != nullptr ? *services_.agents : AgentManagerRegistry::shared();
  if (!agents.isProjectStreaming(projectId)) {
    confirmDeleteProject(projectId);
    return;
  }
  // The question is created here, while the model surely exists. The coroutine receives only the
  // weak reference and the question's task, so it can outlive the model.
  start(deleteAfterAgentWarning(WeakSelf(alive_), projectId, ask(ProjectDialogs::agentRunning(project->name))));
}

Task<void> TerminalSidebarViewModel::deleteAfterAgentWarning(WeakSelf weak, UUID projectId, Task<int> asked) {
  const int answer = co_await std::move(asked);
  // Locked only after the wait, because the model may go away while the question is open. A lock
  // taken earlier would say nothing about the moment of the answer.
  const Alive alive = weak.lock();
  if (answer != 0 || alive == nullptr) co_return;
  (*alive)->confirmDeleteProject(projectId);
}

void TerminalSidebarViewModel::confirmDeleteProject(const UUID& projectId) {
  ProjectDirectory* const projects = directory();
  if (projects == nullptr) return;
  // Looked up again, since the project may have been deleted while the agent warning was open.
  const std::optional<TerminalProject> project = projects->project(projectId);
  if (!project) return;
  SidebarDialog dialog = ProjectDialogs::deleteProject(*project);
  // The worktree box is offered only along with the history box, so more than one box means it is
  // there. This must be read before the dialog is moved into the question.
  const bool offeredWorktreeBox = dialog.checkboxes.size() > 1;
  start(finishDeleteAfterAnswer(WeakSelf(alive_), projectId, offeredWorktreeBox, askWithOptions(std::move(dialog))));
}

Task<void> TerminalSidebarViewModel::finishDeleteAfterAnswer(WeakSelf weak, UUID projectId, bool offeredWorktreeBox,
                                                             Task<OptionsAnswer> asked) {
  const OptionsAnswer answer = co_await std::move(asked);
  const Alive alive = weak.lock();
  if (alive == nullptr) co_return;
  (*alive)->finishDeleteProject(projectId, answer, offeredWorktreeBox);
}

// Carries out the answer: any button but the first deletes nothing. Without the worktree choice
// the project is simply deleted; with it the directory removes the folders as well and its errors
// are reported afterwards.
void TerminalSidebarViewModel::finishDeleteProject(const UUID& projectId, const OptionsAnswer& answer,
                                                   bool offeredWorktreeBox) {
  ProjectDirectory* const projects = directory();
  if (projects == nullptr || answer.button != 0) return;
  // The history box is the last one in both layouts, and the worktree box comes first when
  // offered. Answers {true, false} thus remove the worktrees and keep the history, while a single
  // {true} deletes the history only.
  const bool deleteHistory = !answer.checked.empty() && answer.checked.back();
  const bool removeWorktrees = offeredWorktreeBox && answer.checked.size() > 1 && answer.checked.front();
  if (!removeWorktrees) {
    projects->deleteProject(projectId, deleteHistory);
    return;
  }
  start(reportWorktreeRemoval(WeakSelf(alive_), projects->deleteProjectRemovingWorktrees(projectId, deleteHistory)));
}

Task<void> TerminalSidebarViewModel::reportWorktreeRemoval(WeakSelf weak, Task<std::vector<std::string>> removal) {
  const std::vector<std::string> errors = co_await std::move(removal);
  const Alive alive = weak.lock();
  // The removal has finished by now whether or not the model still exists; only the report of its
  // errors is lost with the model.
  if (errors.empty() || alive == nullptr) co_return;
  (*alive)->presentWorktreeRemovalFailures(errors);
}

void TerminalSidebarViewModel::presentWorktreeRemovalFailures(const std::vector<std::string>& errors) {
  tell(ProjectDialogs::worktreeRemovalFailures(errors), hostWindowId());
}

// Takes the folder as given, without expanding a tilde, and returns nothing when it is no
// directory or the directory adds no project. The name comes from the normalized path, but the
// project keeps the path as it was passed.
std::optional<TerminalProject> TerminalSidebarViewModel::addProjectFromFolder(const std::string& folder) {
  ProjectDirectory* const projects = directory();
  if (projects == nullptr || !isDirectory(folder)) return std::nullopt;
  // "/work/app/" is named "app" as "/work/app" is.
  std::filesystem::path normal = std::filesystem::path(folder).lexically_normal();
  // Normalizing keeps a trailing slash, which leaves the path without a file name; its parent is
  // then the same folder without the slash.
  if (!normal.has_filename()) normal = normal.parent_path();
  std::optional<TerminalProject> added = projects->addProject(normal.filename().string(), folder, std::nullopt);
  if (added) projects->selectProject(added->id);
  return added;
}

void TerminalSidebarViewModel::createProjectFromNewProjectSheet(const std::string& folder, const std::string& name,
                                                                const std::optional<std::string>& browserURL) {
  ProjectDirectory* const projects = directory();
  // The expanded path is both checked and stored, so a project made from "~/made" no longer
  // depends on the tilde.
  const std::string expanded = expandedPath(folder);
  if (projects == nullptr || !isDirectory(expanded)) return;
  const std::optional<TerminalProject> added = projects->addProject(name, expanded, browserURL);
  if (added) projects->selectProject(added->id);
}

void TerminalSidebarViewModel::createProjectFromLinkedRepository(const std::string& folder, const std::string& name) {
  createProjectFromNewProjectSheet(folder, name, std::nullopt);
}

void TerminalSidebarViewModel::checkProjectFolder(const UUID& projectId) {
  ProjectDirectory* const projects = directory();
  if (projects == nullptr) return;
  const std::optional<TerminalProject> project = projects->project(projectId);
  if (!project) return;
  // The check returns no dialog when there is nothing to tell. The predicate expands tildes, so a
  // folder stored as "~/code" is looked for in the home folder.
  std::optional<SidebarDialog> dialog =
      ProjectDialogs::folderCheck(*project, [this](const std::string& folder) { return pathExists(folder); });
  if (!dialog) return;
  start(openSettingsAfterAnswer(WeakSelf(alive_), projectId, ask(std::move(*dialog))));
}

Task<void> TerminalSidebarViewModel::openSettingsAfterAnswer(WeakSelf weak, UUID projectId, Task<int> asked) {
  const int answer = co_await std::move(asked);
  const Alive alive = weak.lock();
  if (answer != 0 || alive == nullptr) co_return;
  TerminalSidebarViewModel& model = **alive;
  // The host window is read when the answer arrives, not when the question was put, and is null
  // for a sidebar without one. Without a callback the answer has no effect.
  if (model.services_.presentProjectSettings) model.services_.presentProjectSettings(projectId, model.hostWindow());
}

}  // namespace vorlix
