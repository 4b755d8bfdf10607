/*
 * Holds the state of the clone sheet and runs the clone as a task on the main queue. A click
 * passes through canClone, marks the model as cloning and spawns the task, which ends by either
 * calling back with the new folder or setting the error text. The isCloning flag is what keeps two
 * clones of one model from overlapping.
 */
#include "projects/LinkGitHubModel.h"

#include <exception>
#include <filesystem>
#include <system_error>
#include <utility>

#include "base/HomeRelativePath.h"
#include "base/Task.h"
#include "base/TrimmedText.h"
#include "base/UserFolders.h"
#include "projects/GitHubProjectLinker.h"

namespace vorlix {

namespace {

namespace fs = std::filesystem;

std::string initialParent(const Environment& environment) {
  const fs::path home = homeFolder(environment).value_or(fs::path("/"));
  // An error while looking counts as "not a folder", so the home folder is used.
  std::error_code ignored;
  const fs::path developer = home / "Developer";
  return (fs::is_directory(developer, ignored) ? developer : home).string();
}

// The arguments are taken by value because the task outlives the call that starts it. The shared
// pointer keeps the model alive until the clone has ended.
Task<void> cloneAndReport(std::shared_ptr<LinkGitHubModel> model, std::string repo, fs::path parent,
                          std::optional<std::string> folderName, LinkGitHubModel::Linked onLinked) {
  std::optional<std::string> failure;
  try {
    const GitHubProjectLinker::ClonedRepository cloned =
        co_await GitHubProjectLinker::clone(std::move(repo), std::move(parent), std::move(folderName));
    // Cleared before the callback, so onLinked already sees a model that can clone again. A
    // standard exception thrown by onLinked would be caught below and shown as an error.
    model->isCloning.set(false);
    onLinked(cloned.folderPath, GitHubProjectLinker::defaultFolderName(cloned.slug));
    co_return;
  } catch (const GitHubProjectLinker::LinkError& linkError) {
    failure = linkError.description();
  } catch (const std::exception& other) {
    failure = other.what();
  }
  model->isCloning.set(false);
  model->error.set(std::move(failure));
}

}  // namespace

std::shared_ptr<LinkGitHubModel> LinkGitHubModel::make(const Environment& environment, MainQueue& queue) {
  // The constructor is private, which rules out make_shared. Shared ownership is required because
  // clone calls shared_from_this.
  return std::shared_ptr<LinkGitHubModel>(new LinkGitHubModel(environment, queue));
}

// The environment and the queue are kept as references, so both must outlive the model.
LinkGitHubModel::LinkGitHubModel(const Environment& environment, MainQueue& queue)
    : parentPath(initialParent(environment)), environment_(environment), queue_(queue) {
  repo_edits_ = repo.changed.connect([this](const std::string&) { error.set(std::nullopt); });
}

bool LinkGitHubModel::canClone() const {
  return !isCloning.get() && trimmedNonEmpty(repo.get()) && trimmedNonEmpty(parentPath.get());
}

std::string LinkGitHubModel::effectiveFolderName() const {
  // A typed name wins, without its surrounding blanks.
  if (std::optional<std::string> typed = trimmedNonEmpty(folderName.get())) return *typed;
  try {
    return GitHubProjectLinker::defaultFolderName(GitHubProjectLinker::parse(repo.get()));
  } catch (const GitHubProjectLinker::LinkError&) {
    // Half-typed text that does not parse is normal while editing, so it gives an empty name and
    // no error message.
    return {};
  }
}

void LinkGitHubModel::clone(Linked onLinked) {
  if (!canClone()) return;
  // canClone has just checked that the parent has text, so the empty fallback is not reached.
  fs::path parent = expandingTilde(trimmedNonEmpty(parentPath.get()).value_or(""), environment_);
  // Set before the task is spawned, so a second call is turned away at once.
  isCloning.set(true);
  error.set(std::nullopt);
  // Its own context: closing the sheet lets git run on to its end.
  static_cast<void>(spawn(cloneAndReport(shared_from_this(), repo.get(), std::move(parent),
                                         trimmedNonEmpty(folderName.get()), std::move(onLinked)),
                          TaskContext(queue_)));
}

}  // namespace vorlix
