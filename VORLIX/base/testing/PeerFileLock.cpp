/*
 * Has a separate process hold a file lock for as long as a pipe stays open. `flock` takes the lock
 * and runs `cat`, which reads the pipe; closing the write end gives `cat` end of file, so both end
 * and the lock is freed.
 */
#include "base/testing/PeerFileLock.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

extern char** environ;

namespace vorlix::testing {

namespace {

using namespace std::chrono_literals;

// Returns the child's pid, or -1 after recording a test failure. A negative `standard_input`
// leaves the child with the caller's own.
pid_t spawnProgram(std::vector<std::string> arguments, int standard_input) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (standard_input >= 0) posix_spawn_file_actions_adddup2(&actions, standard_input, STDIN_FILENO);
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
    ADD_FAILURE() << "cannot run " << arguments[0];
    pid = -1;
  }
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// Gives -1 for a failed spawn, a failed wait or a death by signal, so 0 means only a normal,
// successful exit.
int exitStatus(pid_t pid) {
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

PeerFileLock::PeerFileLock(const std::filesystem::path& lock_file) {
  int pipe_ends[2];
  // Close-on-exec keeps the write end out of the child, which would otherwise hold its own pipe
  // open and never see end of file.
  if (::pipe2(pipe_ends, O_CLOEXEC) != 0) {
    ADD_FAILURE() << "pipe";
    return;
  }
  pid_ = spawnProgram({"flock", lock_file.string(), "cat"}, pipe_ends[0]);
  ::close(pipe_ends[0]);
  hold_ = pipe_ends[1];
  // The spawn returns before `flock` has the lock, so this probes until the lock is refused, with
  // 2 ms pauses and at most 1000 of them.
  for (int tries = 0; othersCanLock(lock_file); ++tries) {
    if (tries == 1000) {
      ADD_FAILURE() << "flock never took " << lock_file;
      return;
    }
    std::this_thread::sleep_for(2ms);
  }
}

PeerFileLock::~PeerFileLock() {
  if (hold_ >= 0) release();
}

std::chrono::steady_clock::time_point PeerFileLock::release() {
  // Taken before the close, so the lock cannot have been freed earlier than this.
  const auto released = std::chrono::steady_clock::now();
  ::close(hold_);
  hold_ = -1;
  exitStatus(pid_);
  pid_ = -1;
  return released;
}

bool othersCanLock(const std::filesystem::path& lock_file) {
  return exitStatus(spawnProgram({"flock", "-n", lock_file.string(), "true"}, -1)) == 0;
}

}  // namespace vorlix::testing
