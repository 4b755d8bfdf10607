#pragma once

// GitHub as the clones of a test see it: a global git configuration of the
// test's own, in the process's environment while the mirror lives, sends
// every "https://github.com/" address to a folder of local bare
// repositories, so that no clone reaches the network.

#include <filesystem>
#include <optional>
#include <string>

#include "base/testing/ScopedVariables.h"
#include "base/testing/TemporaryFolder.h"

namespace vorlix::testing {

class GitHubMirror {
 public:
  GitHubMirror();

  // A bare repository at owner/repo with one commit of `file` holding
  // `contents`, committed with `message`.
  void addRepository(const std::string& slug, const std::string& file = "README.md",
                     const std::string& contents = "hello\n", const std::string& message = "First commit");

  // A folder for the test's clones.
  const std::filesystem::path& workFolder() const { return work_; }

 private:
  TemporaryFolder root_;
  std::filesystem::path mirror_;
  std::filesystem::path work_;
  std::optional<ScopedVariables> variables_;
};

// The subject of the last commit of the clone at `folder`, or nothing.
std::optional<std::string> lastCommitSubject(const std::filesystem::path& folder);

}  // namespace vorlix::testing
