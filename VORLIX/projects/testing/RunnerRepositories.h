#pragma once

// Temporary repositories for the worktree runner's tests: a checkout
// "app" on "main" with one commit, published to a bare "origin.git". Git
// runs with the fixture's identity and none of the machine's configuration,
// also when the runner itself runs it.

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/testing/ScopedVariables.h"
#include "base/testing/TemporaryFolder.h"

namespace vorlix::testing {

class RunnerRepositories : public ::testing::Test {
 protected:
  RunnerRepositories();

  // Git in `folder`; a failure fails the test with git's text.
  std::string git(const std::filesystem::path& folder, const std::vector<std::string>& arguments);
  // A bare repository beside the checkout, added as `remote`.
  std::filesystem::path addRemote(const std::string& remote);
  std::filesystem::path path(const std::string& relative) const { return root_.path() / relative; }

  TemporaryFolder root_;
  std::filesystem::path app_;
  std::filesystem::path origin_;

 private:
  ScopedVariables environment_;
};

}  // namespace vorlix::testing
