/*
 * Starts a program with posix_spawn, collects its standard output and error through two pipes, and
 * returns both with its wait status. findProgram picks the executable first, because the search
 * must follow the child's PATH and not the test's own. runChild then builds the argument and
 * environment arrays, spawns, reads until both pipes end, and reaps the child. A child that cannot
 * start or falls silent for too long is reported as a test failure.
 */
#pragma once

// Runs a child as the io thread will: the program of the argument vector
// (found in the child's own PATH when its name has no "/") with exactly the
// given environment and working directory, standard input empty.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "termio/EnvMap.h"

namespace nimbrel::termio::testing {

struct ChildRun {
  std::string out;
  std::string err;
  // As waitpid reports it; -1 when the child did not start.
  int status = -1;
};

// Tries the PATH folders in order, an empty one standing for the current directory: "/a::/b" looks
// in /a, then ".", then /b. A program found nowhere comes back as the bare name, for posix_spawn
// to deal with.
inline std::string findProgram(std::string_view program, const EnvMap& env) {
  if (program.contains('/')) return std::string(program);
  std::string_view path = env.get("PATH").value_or("/usr/local/bin:/bin/:/usr/bin");
  for (;;) {
    const std::size_t colon = path.find(':');
    const std::string_view folder = path.substr(0, colon);
    const std::string candidate = (folder.empty() ? std::string(".") : std::string(folder)) + "/" + std::string(program);
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    if (colon == std::string_view::npos) return std::string(program);
    path.remove_prefix(colon + 1);
  }
}

template <class Args>
ChildRun runChild(const Args& args, const EnvMap& env, std::optional<std::string_view> working_directory = {}) {
  std::vector<std::string> texts(args.begin(), args.end());
  std::vector<char*> argv;
  // Pointers are taken only once the vector is complete, since growing it could move the strings.
  // The variables below follow the same order.
  for (std::string& text : texts) argv.push_back(text.data());
  argv.push_back(nullptr);
  std::vector<std::string> variables;
  for (const EnvMap::Entry& entry : env.entries()) variables.push_back(std::string(entry.name) + "=" += entry.value);
  std::vector<char*> envp;
  for (std::string& variable : variables) envp.push_back(variable.data());
  envp.push_back(nullptr);

  int out[2];
  int err[2];
  // Close-on-exec keeps the pipes' own descriptors out of the child; the copies that dup2 makes as
  // 1 and 2 lack the flag and survive.
  if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, err[1], 2);
  const std::string directory(working_directory.value_or(""));
  if (working_directory) posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
  // A group of its own, so that a stuck child is killed with what it started.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  // The group attribute is left at 0, which makes the child leader of a group numbered by its own
  // pid, so killing -child reaches the whole group.
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  const std::string program = findProgram(texts.front(), env);
  pid_t child = -1;
  const int spawned = ::posix_spawn(&child, program.c_str(), &actions, &attributes, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  ::close(out[1]);
  ::close(err[1]);

  ChildRun run;
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  std::string* sinks[2] = {&run.out, &run.err};
  // Both pipes are polled together, so a child filling one cannot block while the other is being
  // read. They end only because the parent closed its write ends above. The 10 seconds bound each
  // wait, not the whole run.
  for (int open = 2; spawned == 0 && open > 0;) {
    if (::poll(fds, 2, 10'000) <= 0) {
      ADD_FAILURE() << "the child did not finish: " << program;
      ::kill(-child, SIGKILL);
      break;
    }
    for (int i = 0; i < 2; ++i) {
      // Any event leads to a read, as a hang-up can arrive without POLLIN.
      if (fds[i].revents == 0) continue;
      char buffer[4096];
      const ssize_t count = ::read(fds[i].fd, buffer, sizeof buffer);
      if (count > 0) {
        sinks[i]->append(buffer, std::size_t(count));
      } else {
        // poll skips negative descriptors and clears their revents, so a finished pipe is not
        // counted twice.
        fds[i].fd = -1;
        --open;
      }
    }
  }
  ::close(out[0]);
  ::close(err[0]);
  // posix_spawn returns the error number itself rather than setting errno. No child exists then,
  // so the wait is skipped and the status stays -1.
  if (spawned != 0) {
    ADD_FAILURE() << "cannot start " << program << ": " << std::strerror(spawned);
    return run;
  }
  ::waitpid(child, &run.status, 0);
  return run;
}

}  // namespace nimbrel::termio::testing
