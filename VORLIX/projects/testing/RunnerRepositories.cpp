/*
 * Builds a checkout with one pushed commit before each test body runs. The constructor sets the
 * environment, writes the configuration it names, then commits and publishes through git and
 * addRemote, which tests can call again for more.
 */
#include "projects/testing/RunnerRepositories.h"

#include "projects/testing/FixtureGit.h"

namespace vorlix::testing {

namespace fs = std::filesystem;

RunnerRepositories::RunnerRepositories()
    : environment_({{"GIT_CONFIG_GLOBAL", (root_.path() / "gitconfig").string()},
                    {"GIT_CONFIG_NOSYSTEM", "1"},
                    {"GIT_AUTHOR_NAME", "Test"},
                    {"GIT_AUTHOR_EMAIL", "test@example.com"},
                    {"GIT_COMMITTER_NAME", "Test"},
                    {"GIT_COMMITTER_EMAIL", "test@example.com"},
                    {"GIT_TERMINAL_PROMPT", "0"}}) {
  // runFixtureGit names its own global configuration, so this file serves git started by other
  // code in the process.
  writeFile(root_.path() / "gitconfig", "[user]\n\tname = Test\n\temail = test@example.com\n[init]\n\tdefaultBranch = main\n");
  app_ = root_.path() / "app";
  fs::create_directories(app_);
  git(app_, {"init", "-q", "-b", "main"});
  writeFile(app_ / "README", "app\n");
  writeFile(app_ / ".gitignore", "node_modules/\n.env\n");
  git(app_, {"add", "-A"});
  git(app_, {"commit", "-q", "-m", "first"});
  // Needs the checkout initialised, since addRemote registers the remote in app_; the push then
  // needs the commit.
  origin_ = addRemote("origin");
  git(app_, {"push", "-q", "origin", "main"});
}

std::string RunnerRepositories::git(const fs::path& folder, const std::vector<std::string>& arguments) {
  const ProcessRunner::Result run = runFixtureGit(folder, arguments);
  // EXPECT rather than ASSERT, which cannot be used in a function that returns a value. The test
  // carries on after a failure and gets whatever output there was.
  EXPECT_EQ(run.exitCode, 0) << "git " << arguments.front() << ": " << run.stderrOutput;
  return run.output;
}

fs::path RunnerRepositories::addRemote(const std::string& remote) {
  const fs::path bare = root_.path() / (remote + ".git");
  git(root_.path(), {"init", "-q", "--bare", bare.string()});
  git(app_, {"remote", "add", remote, bare.string()});
  return bare;
}

}  // namespace vorlix::testing
