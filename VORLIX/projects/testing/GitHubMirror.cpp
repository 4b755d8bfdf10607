/*
 * Stands in for GitHub with bare repositories on disk. The constructor writes a git rewrite rule
 * and then points the process's environment at it, and addRepository fills the folder that the
 * rule leads to. Clones started by the code under test follow the rule without knowing of it.
 */
#include "projects/testing/GitHubMirror.h"

#include "base/TrimmedText.h"
#include "projects/testing/FixtureGit.h"

namespace vorlix::testing {

namespace fs = std::filesystem;

GitHubMirror::GitHubMirror() : mirror_(root_.path() / "mirror"), work_(root_.path() / "work") {
  fs::create_directories(mirror_);
  fs::create_directories(work_);
  const fs::path config = root_.path() / "gitconfig";
  writeFile(config, "[url \"file://" + mirror_.string() + "/\"]\n\tinsteadOf = https://github.com/\n");
  // Emplaced last, once the configuration it names exists. As the last member it is also destroyed
  // first, before root_.
  variables_.emplace(std::vector<ScopedVariables::Assignment>{
      {"GIT_CONFIG_GLOBAL", config.string()}, {"GIT_CONFIG_NOSYSTEM", "1"},
      {"GIT_AUTHOR_NAME", "Test"}, {"GIT_AUTHOR_EMAIL", "test@example.com"},
      {"GIT_COMMITTER_NAME", "Test"}, {"GIT_COMMITTER_EMAIL", "test@example.com"}});
}

void GitHubMirror::addRepository(const std::string& slug, const std::string& file, const std::string& contents,
                                 const std::string& message) {
  const fs::path source = root_.path() / "sources" / slug;
  fs::create_directories(source);
  writeFile(source / file, contents);
  runFixtureGit(source, {"init", "-q", "-b", "main"});
  runFixtureGit(source, {"add", "."});
  runFixtureGit(source, {"commit", "-q", "-m", message});
  const fs::path bare = mirror_ / (slug + ".git");
  fs::create_directories(bare.parent_path());
  runFixtureGit(root_.path(), {"clone", "-q", "--bare", source.string(), bare.string()});
}

std::optional<std::string> lastCommitSubject(const fs::path& folder) {
  const ProcessRunner::Result result = runFixtureGit(folder, {"log", "-1", "--format=%s"});
  // Git log exits non-zero in a repository without commits, which gives nothing.
  if (result.exitCode != 0) return std::nullopt;
  return trimmedNonEmpty(result.output);
}

}  // namespace vorlix::testing
