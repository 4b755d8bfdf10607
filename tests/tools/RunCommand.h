#pragma once

// Runs a shell command for the tool tests: what it writes on standard output
// and its exit status (-1 when it did not exit).

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace nimbrel::tools::testing {

struct CommandOutput {
  std::string out;
  int status = -1;
};

inline CommandOutput runCommand(const std::string& command) {
  CommandOutput output;
  FILE* const pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return output;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.out.append(buffer, n);
  const int status = pclose(pipe);
  output.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return output;
}

}  // namespace nimbrel::tools::testing
