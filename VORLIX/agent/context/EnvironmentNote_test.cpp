/*
 * Runs the note against made-up systems, each row building its own root folder, variables and
 * project folder, then looks for the phrase that identifies the expected place.
 */
#include "agent/context/EnvironmentNote.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/testing/TemporaryFolder.h"

namespace vorlix {
namespace {

using ::testing::HasSubstr;

TEST(EnvironmentNote, NamesWhereTheCommandsRun) {
  // File paths are relative to the fake root. An empty gitFile means that no .git file is written.
  // The firecracker row includes the closing ")." because an unrecognised name continues with a
  // comma there.
  const struct {
    const char* name;
    std::vector<std::pair<std::string, std::string>> files;
    std::map<std::string, std::string, std::less<>> variables;
    std::string_view gitFile;
    std::string_view expected;
  } rows[] = {
      {"a docker marker", {{".dockerenv", ""}}, {}, "", "inside a container"},
      {"a podman marker", {{"run/.containerenv", ""}}, {}, "", "inside a container"},
      {"a runtime in the first process's cgroup", {{"proc/1/cgroup", "0::/system.slice/docker-abc.scope\n"}}, {}, "",
       "inside a container"},
      {"a plain cgroup", {{"proc/1/cgroup", "0::/init.scope\n"}}, {}, "", "on the user's machine"},
      {"a pod", {}, {{"KUBERNETES_SERVICE_HOST", "10.0.0.1"}}, "", "Kubernetes pod"},
      {"a recognised isolation", {}, {{"VORLIX_ISOLATION_PLATFORM", "firecracker"}}, "", "declared isolated (firecracker)."},
      {"an unknown isolation", {}, {{"VORLIX_ISOLATION_PLATFORM", "moonbase"}}, "", "a kind not recognised here"},
      {"a worktree", {}, {}, "gitdir: /repo/.git/worktrees/x\n", "git worktree checkout"},
      {"a .git file of another kind", {}, {}, "something else", "on the user's machine"},
      {"the host", {}, {}, "", "on the user's machine"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // New folders for each row keep one row's markers from deciding the next.
    testing::TemporaryFolder root;
    testing::TemporaryFolder project;
    for (const auto& [path, text] : row.files) {
      // Markers such as proc/1/cgroup lie in folders that the empty root lacks.
      std::filesystem::create_directories((root.path() / path).parent_path());
      testing::writeFile(root.path() / path, text);
    }
    if (!row.gitFile.empty()) testing::writeFile(project.path() / ".git", row.gitFile);
    // Replaces the real root and variables, so the result does not depend on the machine running
    // the tests.
    const EnvironmentProbe probe{{.variables = row.variables}, root.path()};
    const std::string note = environmentNote(project.path().string(), probe);
    EXPECT_TRUE(note.starts_with("Environment: ")) << note;
    EXPECT_THAT(note, HasSubstr(row.expected));
  }
  // With no project folder and no system root to read, a note must still come back.
  EXPECT_TRUE(environmentNote(std::nullopt, {{}, "/nonexistent-root"}).starts_with("Environment: "));
}

}  // namespace
}  // namespace vorlix
