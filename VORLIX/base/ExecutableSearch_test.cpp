/*
 * Runs the PATH search against a throwaway folder tree in which the same names appear as runnable
 * files, as a file without execute permission and as a folder. The fixture builds the tree for
 * each test, and a table of cases turns short folder strings into PATH values and compares the hit
 * as a path relative to the tree. The last test leaves PATH out and expects a system folder to
 * answer.
 */
#include "base/ExecutableSearch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "base/testing/TemporaryFolder.h"

namespace vorlix {
namespace {

namespace fs = std::filesystem;
using testing::TemporaryFolder;

class ExecutableSearchTest : public ::testing::Test {
 protected:
  ExecutableSearchTest() {
    for (const char* name : {"a", "b", "c"}) fs::create_directories(folder.path() / name);
    // In each pair the earlier folder holds the candidate that must be passed over: a/plain cannot
    // run while b/plain can, and a/dir is a folder while c/dir is a program.
    program("a/plain", fs::perms::owner_read | fs::perms::owner_write);
    program("b/plain", fs::perms::owner_all);
    program("a/tool", fs::perms::owner_all);
    program("b/tool", fs::perms::owner_all);
    fs::create_directories(folder.path() / "a/dir");
    program("c/dir", fs::perms::owner_all);
  }

  void program(const std::string& path, fs::perms perms) {
    testing::writeFile(folder.path() / path, "#!/bin/sh\n");
    fs::permissions(folder.path() / path, perms);
  }

  // No `path` leaves the variable unassigned, which is a different case from an empty string.
  std::optional<std::string> find(std::string_view name, std::optional<std::string> path) {
    Environment environment;
    if (path) environment.variables["PATH"] = *path;
    const std::optional<fs::path> found = executableOnPath(name, environment);
    if (!found) return std::nullopt;
    return fs::relative(*found, folder.path()).string();
  }

  std::string in(const std::string& names) {
    std::string path;
    for (const char name : names) path += (path.empty() ? "" : ":") + (folder.path() / std::string(1, name)).string();
    return path;
  }

  TemporaryFolder folder;
};

TEST_F(ExecutableSearchTest, TheFirstExecutableFileOfPathWins) {
  struct Case {
    const char* what;
    const char* name;
    std::string path;
    std::optional<std::string> found;
  };
  // The row with empty entries has three of them: one before the leading colon and two after b.
  const Case cases[] = {
      {"the first folder holding it", "tool", in("ab"), "a/tool"},
      {"in PATH's order", "tool", in("ba"), "b/tool"},
      {"a file that cannot run is passed over", "plain", in("ab"), "b/plain"},
      {"a folder of the name is passed over", "dir", in("ac"), "c/dir"},
      {"empty entries are skipped", "tool", ":" + in("b") + "::", "b/tool"},
      {"a name in no folder", "missing", in("abc"), std::nullopt},
      {"an empty PATH holds nothing", "tool", "", std::nullopt},
      {"a name with a slash is no program's name", "a/tool", folder.path().string(), std::nullopt},
      {"no name", "", in("abc"), std::nullopt},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(find(row.name, row.path), row.found);
  }
}

TEST_F(ExecutableSearchTest, WithoutPathTheSystemFoldersAreSearched) {
  Environment environment;
  // Depends on the host: sh must be executable there and in no system folder searched earlier.
  EXPECT_EQ(executableOnPath("sh", environment), fs::path("/usr/bin/sh"));
}

}  // namespace
}  // namespace vorlix
