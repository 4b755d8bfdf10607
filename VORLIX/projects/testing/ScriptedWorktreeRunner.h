#pragma once

// A worktree runner of a test's script: it records what it is asked,
// answers with the test's outcome or error, and touches no disk and no git.

#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "projects/WorktreeRunner.h"

namespace vorlix::testing {

class ScriptedWorktreeRunner final : public WorktreeRunner {
 public:
  using Folders = std::pair<std::string, std::string>;

  Task<CreateOutcome> create(CreateInput input) override;
  // Off the main thread, as the real removal.
  void removeWorktree(const std::string& primaryFolder, const std::string& worktreeFolder) override;
  void rollbackCreate(const std::string& sourceFolder, const CreateOutcome& outcome) noexcept override;
  Task<bool> renameBranch(std::string folder, std::string oldName, std::string newName) override;
  std::optional<std::string> validateBranchName(std::string_view name) const override;

  std::vector<Folders> removals() const;
  std::vector<std::pair<std::string, CreateOutcome>> rollbacks() const;

  // Thrown by create, and by removeWorktree, when set.
  std::optional<RunnerError> createError;
  std::optional<RunnerError> removeError;
  // Worktree folders whose removal git refuses, as removeError would.
  std::set<std::string> refusedRemovals;
  // Run inside create and removeWorktree, before they answer: the store's
  // wait. The removal's runs off the main thread.
  std::function<void()> duringCreate;
  std::function<void()> duringRemove;
  // The outcome of an input; by default its target and branch, a branch it
  // made, nothing copied and no push asked for.
  std::function<CreateOutcome(const CreateInput&)> outcomeOf;
  std::vector<CreateInput> created;
  // Folder, old and new name of each rename asked for.
  std::vector<std::vector<std::string>> renames;
  bool renameSucceeds = true;
  // Names the validator refuses.
  std::set<std::string> invalidNames;

 private:
  mutable std::mutex lock_;
  std::vector<Folders> removals_;
  std::vector<std::pair<std::string, CreateOutcome>> rollbacks_;
};

}  // namespace vorlix::testing
