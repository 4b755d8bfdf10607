#pragma once

// Runs a statement that should stop the process in a child process, and tells
// how the child ended and what it wrote to standard error. It stands in for
// the test framework's death tests, whose output matching hangs in the
// sanitizer builds.

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <string>

namespace nimbrel::testing {

struct ChildEnd {
  int signal = 0;  // what ended the child, 0 when it exited
  std::string error_output;

  bool aborted() const { return signal == SIGABRT; }
};

inline ChildEnd runInChild(const std::function<void()>& statement) {
  int pipe_ends[2];
  if (pipe(pipe_ends) != 0) return {.error_output = "no pipe"};
  const pid_t child = fork();
  if (child == 0) {
    dup2(pipe_ends[1], STDERR_FILENO);
    close(pipe_ends[0]);
    close(pipe_ends[1]);
    statement();
    _exit(0);
  }
  close(pipe_ends[1]);
  ChildEnd end;
  char buffer[512];
  for (ssize_t got; (got = read(pipe_ends[0], buffer, sizeof(buffer))) > 0;) end.error_output.append(buffer, std::size_t(got));
  close(pipe_ends[0]);
  int status = 0;
  if (child > 0 && waitpid(child, &status, 0) == child && WIFSIGNALED(status)) end.signal = WTERMSIG(status);
  return end;
}

}  // namespace nimbrel::testing
