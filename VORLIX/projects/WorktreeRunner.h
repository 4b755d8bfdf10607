#pragma once

// Git as the worktree tools and the project git state run it: making and
// removing a project's worktrees, renaming their branches and checking
// branch names. The worktree subsystem installs the runner; until it does,
// the stand-in reports worktrees unavailable (making and removing one
// fails, a rename does not happen, every branch name is refused with the
// reason). Main thread, but for the blocking calls.

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Task.h"
#include "base/process/ProcessRunner.h"

namespace vorlix {

class WorktreeRunner {
 public:
  // What making a worktree is asked to do. Not an aggregate: the values
  // are awaited with.
  struct CreateInput {
    CreateInput() = default;

    std::string sourceFolder;
    std::string targetFolder;
    std::string branchName;
    // None: git starts the branch at the source's HEAD.
    std::optional<std::string> baseRef;
    // Untracked and ignored files of the source these match are copied in.
    std::vector<std::string> envCopyGlobs;
    bool pushToRemote = false;

    friend bool operator==(const CreateInput&, const CreateInput&) = default;
  };

  struct PushResult {
    enum class Kind : std::uint8_t { pushed, failed, notRequested, noRemote };

    Kind kind = Kind::notRequested;
    // Pushed and failed: the remote.
    std::string remote = {};
    // Failed: git's text.
    std::string message = {};

    friend bool operator==(const PushResult&, const PushResult&) = default;
  };

  struct CreateOutcome {
    CreateOutcome() = default;

    // The new worktree, checked out on `branch`.
    std::string folderPath;
    std::string branch;
    // Relative to the worktree.
    std::vector<std::string> copiedFiles;
    // Copied plainly because the copy-on-write clone failed.
    int nonClonefileCount = 0;
    std::vector<std::string> failedCopies;
    // The branch was made by this run, not attached.
    bool createdBranch = false;
    PushResult pushResult;

    friend bool operator==(const CreateOutcome&, const CreateOutcome&) = default;
  };

  // One worktree of a repository, as git lists it.
  struct WorktreeInfo {
    std::string path;
    // None: detached or bare.
    std::optional<std::string> branch;
    // Git lists the main worktree first.
    bool isMain = false;

    friend bool operator==(const WorktreeInfo&, const WorktreeInfo&) = default;
  };

  // What the workspace operations throw; the user reads its description.
  class RunnerError final : public std::exception {
   public:
    enum class Kind : std::uint8_t {
      sourceNotFound,
      sourceNotARepo,
      targetAlreadyExists,
      branchAlreadyExists,
      invalidBranchName,
      gitFailed,
      clonefileFailed,
      gitNotFound,
    };

    // `gitNotFound` keeps no message; `branchAlreadyExists`'s is the branch.
    RunnerError(Kind kind, std::string message);

    Kind kind() const { return kind_; }
    const std::string& message() const { return message_; }
    // The case's prefix, then the message.
    const std::string& description() const { return description_; }
    const char* what() const noexcept override { return description_.c_str(); }

    friend bool operator==(const RunnerError& a, const RunnerError& b) {
      return a.kind_ == b.kind_ && a.message_ == b.message_;
    }

   private:
    Kind kind_;
    std::string message_;
    std::string description_;
  };

  // What the commit, push and pull-request operations throw besides a
  // RunnerError; the user reads its description.
  class PRError final : public std::exception {
   public:
    enum class Kind : std::uint8_t {
      folderMissing,
      pushFailed,
      createFailed,
      mergeFailed,
      viewFailed,
      unparseableOutput,
      ghNotFound,
      noBranch,
      noRemote,
    };

    // `ghNotFound`, `noBranch` and `noRemote` keep no message.
    PRError(Kind kind, std::string message = {});

    Kind kind() const { return kind_; }
    const std::string& message() const { return message_; }
    const std::string& description() const { return description_; }
    const char* what() const noexcept override { return description_.c_str(); }

   private:
    Kind kind_;
    std::string message_;
    std::string description_;
  };

  virtual ~WorktreeRunner() = default;

  // Off the main thread. Throws a RunnerError, or the file system's error
  // when the target's parent cannot be made, before any worktree exists.
  virtual Task<CreateOutcome> create(CreateInput input) = 0;
  // Blocking: removes the worktree of the repository at `primaryFolder`,
  // then what is left of its folder. Throws a RunnerError or the file
  // system's error.
  virtual void removeWorktree(const std::string& primaryFolder, const std::string& worktreeFolder) = 0;
  // Blocking: undoes a creation (the worktree, and the branch when this
  // creation made it). Never throws.
  virtual void rollbackCreate(const std::string& sourceFolder, const CreateOutcome& outcome) noexcept = 0;
  // Off the main thread: true only when git renamed the branch.
  virtual Task<bool> renameBranch(std::string folder, std::string oldName, std::string newName) = 0;
  // None when git would take the name, else why not.
  virtual std::optional<std::string> validateBranchName(std::string_view name) const = 0;

  // removeWorktree, off the main thread at user-initiated priority.
  Task<void> removeWorktreeAsync(std::string primaryFolder, std::string worktreeFolder);

  // The installed runner, else the stand-in.
  static WorktreeRunner& installed();
  // None puts the stand-in back. The caller keeps it alive while installed.
  static void install(WorktreeRunner* runner);

  // The first executable of the usual install places, else what `which git`
  // names (3 seconds at most); nothing when git is not installed. Blocking.
  static std::optional<std::string> gitExecutablePath();
  // What a failed git run says: its error output, else its output (each
  // trimmed), else "timed out", "failed to start" or "exit N"; after
  // "<label>: " when the label is not empty.
  static std::string describeFailure(std::string_view label, const ProcessRunner::Result& run);

  // The text of the first branch-name rule the trimmed name breaks; none
  // when git takes it.
  static std::optional<std::string> brokenBranchRule(std::string_view name);
  static const std::vector<std::string>& reservedRefNames();
  static constexpr std::string_view forbiddenBranchCharacters = "~^:?*[\\";

  // "*" matches any run (also across "/"), "?" one character, the rest
  // itself; both must be consumed whole.
  static bool globMatches(std::string_view pattern, std::string_view text);
  // A glob with "/" matches the whole path; any other matches its last
  // component or any component, so a folder's entries follow the folder.
  static bool pathMatchesAnyGlob(std::string_view relativePath, const std::vector<std::string>& globs);

  // The records of `git worktree list --porcelain`, in its order.
  static std::vector<WorktreeInfo> parseWorktreeList(std::string_view porcelain);
};

}  // namespace vorlix
