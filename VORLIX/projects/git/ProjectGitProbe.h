#pragma once

// One unit of git work: the state of one folder read with `git status`,
// and for a workspace whether its branch is merged into the remote's base
// branch. Every git command runs at most 2 seconds, without optional locks
// and without the repository's file-system monitor (a repository's own
// configuration could otherwise name a program for `git status` to run),
// and only its standard output is read. Blocking; any thread.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Date.h"
#include "base/process/ProcessRunner.h"
#include "projects/git/ProjectGitSnapshot.h"

namespace vorlix {

struct ProjectGitProbe {
  ProjectGitProbeTarget target;
  // Absolute, tilde expanded.
  std::string folder;
  bool probeMergeStatus = false;
  // An earlier answer the probe may reuse.
  std::optional<ProjectGitMergeCacheEntry> mergeCache;

  // The snapshot, with the merged answer when asked for: from the probe's
  // cache entry when it is for the same branch, else checked anew.
  static ProjectGitProbeResult run(const ProjectGitProbe& probe, const std::optional<std::string>& gitPath);

  // Nothing without git, for a folder that is not a directory in a
  // repository, or when `git status` fails.
  static std::optional<ProjectGitSnapshot> readSnapshot(const std::string& folder,
                                                        const std::optional<std::string>& gitPath);
  // The output of `status --porcelain=v2 --branch`, read up to the first
  // change entry; nothing without a head name or a usable commit id.
  static std::optional<ProjectGitSnapshot> parseStatus(std::string_view output, Date now);
  // The nearest ".git" entry (a folder, or a file in a linked worktree) at
  // or above the folder.
  static std::optional<std::string> locateGitEntry(std::string_view folder);
  // origin's HEAD, else origin's main, else its master. Asked of git once
  // per folder for the life of the process, a missing answer too.
  static std::optional<std::string> baseBranch(const std::string& folder, const std::optional<std::string>& gitPath);
  // Nothing when there is no base branch, the branch is the base branch, or
  // git does not answer in time.
  static std::optional<bool> checkMerged(const std::string& folder, const std::string& branch,
                                         const std::optional<std::string>& gitPath);
  static ProcessRunner::Result runGit(const std::vector<std::string>& arguments, const std::string& gitPath);
};

}  // namespace vorlix
