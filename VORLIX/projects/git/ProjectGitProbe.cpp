/*
 * Reads a folder's git state by running git and parsing what it prints. run() asks readSnapshot()
 * for branch, dirtiness and ahead/behind counts, then, if the probe wants it, adds whether the
 * branch is merged into the remote's base branch, from the probe's cached entry or from
 * checkMerged(). Git commands go through runGit(), which bounds their time and output. Base
 * branches are shared between probes in a locked cache that lives as long as the process. Missing
 * answers are nullopt, not errors.
 */
#include "projects/git/ProjectGitProbe.h"

#include <charconv>
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "base/Date.h"
#include "base/Environment.h"
#include "base/TrimmedText.h"
#include "base/process/ProcessRunner.h"
#include "terminal/sidebar/RecentFolder.h"

namespace vorlix {
namespace {

constexpr double git_timeout_seconds = 2;
constexpr std::int64_t git_output_cap = 65536;
constexpr std::size_t detached_branch_length = 7;

// Says only that git started and ended in time; the exit code is the caller's to judge.
bool ran(const ProcessRunner::Result& result) { return !result.startFailed && !result.timedOut; }

std::string_view trimmingSpacesAndTabs(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) {
    return {};
  }
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Runs of spaces give no empty pieces: "# branch.ab  +2 -1" becomes "#", "branch.ab", "+2" and
// "-1". The views point into `line`'s text, which must outlive them.
std::vector<std::string_view> piecesBetweenSpaces(std::string_view line) {
  std::vector<std::string_view> pieces;
  while (!line.empty()) {
    const std::size_t space = line.find(' ');
    if (space != 0) {
      pieces.push_back(line.substr(0, space));
    }
    if (space == std::string_view::npos) {
      break;
    }
    line.remove_prefix(space + 1);
  }
  return pieces;
}

// Text that is not a decimal integer counts as 0.
std::int64_t countOrZero(std::string_view digits) {
  std::int64_t value = 0;
  // The end is compared too, as from_chars stops quietly at the first other character: "12x" would
  // otherwise count as 12.
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  return error == std::errc() && end == digits.data() + digits.size() ? value : 0;
}

std::optional<std::string> trimmedOutput(const ProcessRunner::Result& result) {
  return trimmedNonEmpty(result.output);
}

// Written on first use of a folder and kept for the life of the process.
struct BaseBranchCache {
  std::mutex lock;
  std::map<std::string, std::optional<std::string>> branches;
};

BaseBranchCache& baseBranchCache() {
  // Never destroyed, so a probe still running on another thread while the process exits finds it
  // intact.
  static BaseBranchCache* const cache = new BaseBranchCache;
  return *cache;
}

// The remote's own default branch comes first, as in "origin/develop" giving "develop". Without
// one, `main` is tried before `master`, so a remote with both gives "main". At worst this runs git
// three times.
std::optional<std::string> detectBaseBranch(const std::string& folder, const std::string& gitPath) {
  const ProcessRunner::Result head =
      ProjectGitProbe::runGit({"-C", folder, "symbolic-ref", "--short", "refs/remotes/origin/HEAD"}, gitPath);
  if (ran(head)) {
    constexpr std::string_view remote_prefix = "origin/";
    const std::optional<std::string> name = trimmedOutput(head);
    // Only output of this form counts, so the exit code need not be read. The size test turns down
    // a bare "origin/", which would give an empty name.
    if (name && name->starts_with(remote_prefix) && name->size() > remote_prefix.size()) {
      return name->substr(remote_prefix.size());
    }
  }
  for (const char* candidate : {"main", "master"}) {
    const ProcessRunner::Result verified = ProjectGitProbe::runGit(
        {"-C", folder, "rev-parse", "--verify", std::string("refs/remotes/origin/") + candidate}, gitPath);
    if (ran(verified) && verified.exitCode == 0) {
      return candidate;
    }
  }
  return std::nullopt;
}

}  // namespace

ProcessRunner::Result ProjectGitProbe::runGit(const std::vector<std::string>& arguments, const std::string& gitPath) {
  ProcessRunner::Spec spec;
  spec.launchPath = gitPath;
  // `-c` is an option of git itself and must stand before the subcommand, so the caller's
  // arguments are appended after it. It keeps git from using a file system monitor the repository
  // may configure.
  spec.arguments = {"-c", "core.fsmonitor=false"};
  spec.arguments.insert(spec.arguments.end(), arguments.begin(), arguments.end());
  // Keeps `git status` from taking the index lock just to store refreshed file times. It would
  // otherwise get in the way of the user's own git commands, and the probe would write to the
  // metadata it reads.
  spec.extraEnvironment = {{"GIT_OPTIONAL_LOCKS", "0"}};
  spec.timeout = git_timeout_seconds;
  spec.outputCap = git_output_cap;
  return ProcessRunner::run(spec, ProcessRunner::OutputHandling::collect());
}

// Parses porcelain v2 with branch headers. "# branch.head main", "# branch.ab +2 -1" and then one
// entry line give branch "main", ahead 2, behind 1 and dirty. Without a "branch.ab" line, the
// counts stay as the snapshot has them by default.
std::optional<ProjectGitSnapshot> ProjectGitProbe::parseStatus(std::string_view output, Date now) {
  ProjectGitSnapshot snapshot;
  snapshot.lastChecked = now;
  std::optional<std::string> head;
  std::optional<std::string> commit;
  while (!output.empty()) {
    const std::size_t newline = output.find('\n');
    const std::string_view line = trimmingSpacesAndTabs(output.substr(0, newline));
    // The last line may lack its newline; the rest is then consumed whole, which ends the loop.
    output.remove_prefix(newline == std::string_view::npos ? output.size() : newline + 1);
    if (line.empty()) {
      continue;
    }
    // Every header line comes before the first entry.
    if (!line.starts_with('#')) {
      snapshot.isDirty = true;
      // One entry is enough to be dirty, so a long list of changes is not parsed.
      break;
    }
    const std::vector<std::string_view> pieces = piecesBetweenSpaces(line);
    if (pieces.size() < 2) {
      continue;
    }
    const std::string_view third = pieces.size() > 2 ? pieces[2] : std::string_view();
    if (pieces[1] == "branch.head") {
      if (!third.empty() && third != "(detached)") {
        head = std::string(third);
      }
    } else if (pieces[1] == "branch.oid") {
      if (pieces.size() > 2) {
        commit = std::string(third);
      }
    } else if (pieces[1] == "branch.ab") {
      for (std::size_t index = 2; index < pieces.size(); ++index) {
        if (pieces[index].starts_with('+')) {
          snapshot.ahead = countOrZero(pieces[index].substr(1));
        } else if (pieces[index].starts_with('-')) {
          snapshot.behind = countOrZero(pieces[index].substr(1));
        }
      }
    }
  }
  // A named branch wins over the commit. A repository without commits reports "(initial)" as its
  // commit but still names its branch, so it is handled here.
  if (head) {
    snapshot.branch = std::move(head);
  } else if (commit && !commit->empty() && *commit != "(initial)") {
    // Detached: the commit stands in for the branch, cut to seven characters, so "0123456789ab"
    // gives "0123456".
    snapshot.branch = commit->substr(0, detached_branch_length);
  } else {
    return std::nullopt;
  }
  return snapshot;
}

std::optional<ProjectGitSnapshot> ProjectGitProbe::readSnapshot(const std::string& folder,
                                                                const std::optional<std::string>& gitPath) {
  std::error_code error;
  // File system checks come first, so a folder outside any repository costs no git process.
  if (!gitPath || !std::filesystem::is_directory(folder, error) || !locateGitEntry(folder)) {
    return std::nullopt;
  }
  const ProcessRunner::Result status = runGit({"-C", folder, "status", "--porcelain=v2", "--branch"}, *gitPath);
  if (!ran(status) || status.exitCode != 0) {
    return std::nullopt;
  }
  return parseStatus(status.output, Date::now());
}

// Climbs from the folder towards the root: for "/a/b" it tries "/a/b/.git", "/a/.git" and "/.git",
// and the nearest wins.
std::optional<std::string> ProjectGitProbe::locateGitEntry(std::string_view folder) {
  std::filesystem::path path = standardizedFolderPath(folder, Environment::process());
  while (!path.empty()) {
    std::error_code error;
    const std::filesystem::path entry = path / ".git";
    // Any kind of entry will do, since a linked worktree has a file named .git where a checkout
    // has a directory. The link itself is examined, not its target, and an entry that cannot be
    // examined is passed over.
    if (std::filesystem::symlink_status(entry, error).type() != std::filesystem::file_type::not_found && !error) {
      return entry.string();
    }
    std::filesystem::path parent = path.parent_path();
    // The root is its own parent; without this test the loop would never end there.
    if (parent == path) {
      return std::nullopt;
    }
    path = std::move(parent);
  }
  return std::nullopt;
}

// The cache is keyed by folder alone and keeps nullopt as well, so a folder found to have no base
// branch does not run git again.
std::optional<std::string> ProjectGitProbe::baseBranch(const std::string& folder,
                                                       const std::optional<std::string>& gitPath) {
  BaseBranchCache& cache = baseBranchCache();
  {
    const std::lock_guard guard(cache.lock);
    if (const auto found = cache.branches.find(folder); found != cache.branches.end()) {
      return found->second;
    }
  }
  // Never held while git runs; two probes of one folder may both detect it.
  std::optional<std::string> branch = gitPath ? detectBaseBranch(folder, *gitPath) : std::nullopt;
  const std::lock_guard guard(cache.lock);
  cache.branches[folder] = branch;
  return branch;
}

// True when git lists the branch among those merged into "origin/" plus the base, false when it
// prints nothing. Nullopt means there is no answer: no git, no base, a run that failed to start or
// timed out, or the base branch itself, which is not compared with its own remote.
std::optional<bool> ProjectGitProbe::checkMerged(const std::string& folder, const std::string& branch,
                                                 const std::optional<std::string>& gitPath) {
  if (!gitPath) {
    return std::nullopt;
  }
  const std::optional<std::string> base = baseBranch(folder, gitPath);
  if (!base || *base == branch) {
    return std::nullopt;
  }
  const ProcessRunner::Result merged =
      runGit({"-C", folder, "branch", "--merged", "origin/" + *base, "--list", branch}, *gitPath);
  if (!ran(merged)) {
    return std::nullopt;
  }
  // The exit code is not consulted: an unknown ref answers false.
  return trimmedOutput(merged).has_value();
}

// The third part of the result is the merge entry a caller can hand to its next probe; it is
// nullopt when merging was not looked at.
ProjectGitProbeResult ProjectGitProbe::run(const ProjectGitProbe& probe, const std::optional<std::string>& gitPath) {
  std::optional<ProjectGitSnapshot> snapshot = readSnapshot(probe.folder, gitPath);
  if (!snapshot) {
    return {probe.target, std::nullopt, std::nullopt};
  }
  if (!probe.probeMergeStatus || !snapshot->branch) {
    return {probe.target, std::move(snapshot), std::nullopt};
  }
  // A cached answer holds for one branch name, so switching branches makes git run again. A
  // matching entry is returned unchanged and keeps its original time.
  if (probe.mergeCache && probe.mergeCache->branch == *snapshot->branch) {
    snapshot->mergedIntoBase = probe.mergeCache->value;
    return {probe.target, std::move(snapshot), probe.mergeCache};
  }
  const std::optional<bool> merged = checkMerged(probe.folder, *snapshot->branch, gitPath);
  snapshot->mergedIntoBase = merged;
  // Copies the branch name out before the snapshot is moved into the result below.
  ProjectGitMergeCacheEntry entry{*snapshot->branch, merged, Date::now()};
  return {probe.target, std::move(snapshot), std::move(entry)};
}

}  // namespace vorlix
