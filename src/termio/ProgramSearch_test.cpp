/*
 * Checks the candidate list as plain strings, then runs real programs to check the search itself.
 * Since a successful exec replaces its process, outcome forks a child for each attempt and learns
 * the result through a pipe and the exit status.
 */
#include "termio/ProgramSearch.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Arena.h"

namespace nimbrel::termio {
namespace {

using ::testing::ElementsAreArray;

// Copies the paths into strings, because the arena that holds them ends with this function.
std::vector<std::string> candidates(std::string_view program, std::optional<std::string_view> path) {
  config::Arena arena;
  const std::span<const char* const> found = programCandidates(arena, program, path).value();
  return {found.begin(), found.end()};
}

TEST(ProgramSearch, CandidatesFollowTheChildsPath) {
  struct Case {
    std::string_view program;
    std::optional<std::string_view> path;
    std::vector<std::string> expected;
  };
  // Covers empty folders in the middle, at the end and as the whole path, as well as names with a
  // slash, which ignore the path.
  const Case cases[] = {
      {"vim", "/opt/bin:/usr/bin", {"/opt/bin/vim", "/usr/bin/vim"}},
      {"vim", std::nullopt, {"/usr/local/bin/vim", "/bin//vim", "/usr/bin/vim"}},
      {"vim", "/a::/b:", {"/a/vim", "./vim", "/b/vim", "./vim"}},
      {"vim", "", {"./vim"}},
      {"./vim", "/usr/bin", {"./vim"}},
      {"/usr/bin/vim", std::nullopt, {"/usr/bin/vim"}},
      {"", "/usr/bin", {}},
  };
  for (const Case& c : cases) {
    EXPECT_THAT(candidates(c.program, c.path), ElementsAreArray(c.expected)) << c.program;
  }
}

// What execvpe gives back in a forked child, by name; "ran" when the program ran.
std::string outcome(std::vector<const char*> tried) {
  int report[2];
  // Close-on-exec matters here: a successful exec closes the child's write end with nothing
  // written, so the parent reads end of file and an empty text.
  if (::pipe2(report, O_CLOEXEC) != 0) return "no pipe";
  const pid_t pid = ::fork();
  // The child leaves through _exit, so it does not run the exit handlers or flush the buffers it
  // shares with the test process.
  if (pid == 0) {
    char* const argv[] = {const_cast<char*>("program"), nullptr};
    char* const envp[] = {nullptr};
    const std::string_view name = errorName(execvpe(tried, argv, envp));
    (void)::write(report[1], name.data(), name.size());
    ::_exit(3);
  }
  ::close(report[1]);
  std::string text;
  char buffer[64];
  // Ends at end of file, which comes only because the parent has closed its own write end.
  for (ssize_t count; (count = ::read(report[0], buffer, sizeof buffer)) > 0;) text.append(buffer, std::size_t(count));
  ::close(report[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  // The zero status tells /bin/true from /bin/false, which would also leave the text empty.
  return text.empty() && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? "ran" : text;
}

TEST(ProgramSearch, TheFirstCandidateThatRunsIsExecuted) {
  // The first path is missing and the second goes through a regular file (ENOTDIR); both are
  // passed over.
  EXPECT_EQ(outcome({"/nonexistent/true", "/etc/passwd/true", "/bin/true", "/bin/false"}), "ran");
  EXPECT_EQ(outcome({"/nonexistent/a", "/nonexistent/b"}), "FileNotFound");
  EXPECT_EQ(outcome({}), "FileNotFound");
  // Found but refused, and nothing better later.
  EXPECT_EQ(outcome({"/etc/passwd", "/nonexistent/a"}), "AccessDenied");
}

}  // namespace
}  // namespace nimbrel::termio
