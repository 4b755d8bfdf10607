/*
 * Answers worktree requests from fields the test sets beforehand, recording each create, removal,
 * rollback and rename. Removals and rollbacks sit behind a mutex because removal runs off the main
 * thread.
 */
#include "projects/testing/ScriptedWorktreeRunner.h"

namespace vorlix::testing {

Task<WorktreeRunner::CreateOutcome> ScriptedWorktreeRunner::create(CreateInput input) {
  created.push_back(input);
  // The input is already recorded here, so a create that then throws still shows in created. An
  // error wins over outcomeOf, and outcomeOf over the default outcome.
  if (duringCreate) duringCreate();
  if (createError) throw *createError;
  if (outcomeOf) co_return outcomeOf(input);
  CreateOutcome outcome;
  outcome.folderPath = input.targetFolder;
  outcome.branch = input.branchName;
  outcome.createdBranch = true;
  co_return outcome;
}

void ScriptedWorktreeRunner::removeWorktree(const std::string& primaryFolder, const std::string& worktreeFolder) {
  // Held while duringRemove runs, so that hook must not call removals() or rollbacks(): they lock
  // the same non-recursive mutex.
  const std::lock_guard guard(lock_);
  removals_.emplace_back(primaryFolder, worktreeFolder);
  if (duringRemove) duringRemove();
  if (removeError) throw *removeError;
  // Matched by exact text, after the attempt is recorded and removeError has had its turn.
  if (refusedRemovals.contains(worktreeFolder)) {
    throw RunnerError(RunnerError::Kind::gitFailed, "worktree remove: refused " + worktreeFolder);
  }
}

void ScriptedWorktreeRunner::rollbackCreate(const std::string& sourceFolder, const CreateOutcome& outcome) noexcept {
  const std::lock_guard guard(lock_);
  rollbacks_.emplace_back(sourceFolder, outcome);
}

Task<bool> ScriptedWorktreeRunner::renameBranch(std::string folder, std::string oldName, std::string newName) {
  renames.push_back({std::move(folder), std::move(oldName), std::move(newName)});
  co_return renameSucceeds;
}

std::optional<std::string> ScriptedWorktreeRunner::validateBranchName(std::string_view name) const {
  if (invalidNames.contains(std::string(name))) return "Cannot start with '-' (git treats it as a flag)";
  return std::nullopt;
}

std::vector<ScriptedWorktreeRunner::Folders> ScriptedWorktreeRunner::removals() const {
  // Returns a copy made under the lock, so the caller can read it while another removal is
  // recorded.
  const std::lock_guard guard(lock_);
  return removals_;
}

std::vector<std::pair<std::string, WorktreeRunner::CreateOutcome>> ScriptedWorktreeRunner::rollbacks() const {
  const std::lock_guard guard(lock_);
  return rollbacks_;
}

}  // namespace vorlix::testing
