#pragma once

// What the process runner's tests run: /bin/sh with a script, and what they
// ask of the system about the children.

#include <signal.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "base/process/ProcessRunner.h"

namespace vorlix::testing {

// `/bin/sh -c script`, with a timeout that no test should reach and a cap no
// test fills unless it sets its own.
inline ProcessRunner::Spec shellSpec(std::string script, double timeout = 20) {
  ProcessRunner::Spec spec;
  spec.launchPath = "/bin/sh";
  spec.arguments = {"-c", std::move(script)};
  spec.timeout = timeout;
  spec.outputCap = 1 << 20;
  return spec;
}

// The live (not zombie) processes of a process group as ps lists them: this
// machine's init may leave orphans unreaped, and the dead are no members
// that a signal could stop.
inline std::string liveGroupMembers(pid_t group) {
  const std::string command = "ps -e -o pgid=,pid=,stat=,comm= | awk '$1 == " + std::to_string(group) + " && $3 !~ /^Z/'";
  FILE* const ps = ::popen(command.c_str(), "r");
  std::string listed;
  char buffer[4096];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, ps)) > 0;) listed.append(buffer, got);
  ::pclose(ps);
  return listed;
}

inline double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Polls `done` every 10 ms for up to `limit`; its last answer.
template <class Done>
bool eventually(Done done, std::chrono::milliseconds limit = std::chrono::milliseconds(10'000)) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

}  // namespace vorlix::testing
