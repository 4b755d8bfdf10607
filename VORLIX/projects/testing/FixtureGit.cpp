/*
 * Runs one git command in a folder and returns its collected result, leaving the exit code for the
 * caller to judge.
 */
#include "projects/testing/FixtureGit.h"

namespace vorlix::testing {

ProcessRunner::Result runFixtureGit(const std::filesystem::path& folder, const std::vector<std::string>& arguments) {
  ProcessRunner::Spec spec;
  spec.launchPath = "/usr/bin/git";
  // Git takes -C only before the subcommand, so {"add", "."} runs as git -C folder add .
  spec.arguments = {"-C", folder.string()};
  spec.arguments.insert(spec.arguments.end(), arguments.begin(), arguments.end());
  spec.extraEnvironment = {{"GIT_AUTHOR_NAME", "Test"},       {"GIT_AUTHOR_EMAIL", "test@example.com"},
                           {"GIT_COMMITTER_NAME", "Test"},    {"GIT_COMMITTER_EMAIL", "test@example.com"},
                           {"GIT_CONFIG_GLOBAL", "/dev/null"}, {"GIT_CONFIG_NOSYSTEM", "1"}};
  spec.timeout = 30;
  spec.outputCap = 1 << 20;
  return ProcessRunner::run(spec, ProcessRunner::OutputHandling::collect());
}

}  // namespace vorlix::testing
