#pragma once

// Pseudo-terminals, signals, process groups and descriptor limits behave
// differently for an ordinary account: tests run again as one (nobody),
// from a copy of this test program in a folder that account can read.

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/TemporaryDirectory.h"
#include "termio/TestChild.h"

namespace nimbrel::termio::testing {

// Runs this program's tests that `filter` selects as nobody; each must pass
// and none be skipped. Skips when not run as root or without setpriv.
inline void rerunAsOrdinaryAccount(const std::string& filter) {
  if (::getuid() != 0) GTEST_SKIP() << "already an ordinary account";
  EnvMap env;
  ASSERT_TRUE(env.put("PATH", "/usr/local/bin:/usr/bin:/bin:/usr/sbin:/sbin"));
  if (findProgram("setpriv", env).find('/') == std::string::npos) GTEST_SKIP() << "no setpriv";
  nimbrel::testing::TemporaryDirectory directory;
  for (std::filesystem::path path = directory.path(); path != path.root_path(); path = path.parent_path()) {
    struct stat info{};
    if (::stat(path.c_str(), &info) != 0 || (info.st_mode & S_IXOTH) == 0) {
      if (path == directory.path()) break;
      GTEST_SKIP() << path << " is closed to other accounts";
    }
  }
  ASSERT_EQ(::chmod(directory.path().c_str(), 0755), 0);
  const std::string program = directory / "termio_tests";
  std::filesystem::copy_file("/proc/self/exe", program);
  ASSERT_EQ(::chmod(program.c_str(), 0755), 0);
  const std::vector<std::string> args = {"setpriv", "--reuid=65534",           "--regid=65534",
                                         "--clear-groups", program, "--gtest_filter=" + filter};
  const ChildRun run = runChild(args, env, directory.path().string());
  EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << run.out << run.err;
  EXPECT_THAT(run.out, ::testing::HasSubstr("[  PASSED  ]"));
  EXPECT_THAT(run.out, ::testing::Not(::testing::HasSubstr("[  SKIPPED ]")));
}

}  // namespace nimbrel::termio::testing
