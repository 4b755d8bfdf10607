/*
 * Runs a shell command through popen with git's global configuration pointed at /dev/null and the
 * system one switched off, and collects what it prints.
 */
#include "agent/testing/IsolatedGit.h"

#include <cstdio>

namespace vorlix::testing {

std::string runIsolated(const std::string& command) {
  const std::string isolated = "GIT_CONFIG_GLOBAL=/dev/null GIT_CONFIG_NOSYSTEM=1 " + command + " 2>/dev/null";
  FILE* pipe = ::popen(isolated.c_str(), "r");
  std::string output;
  char buffer[4096];
  // Appends by the count read, so output containing zero bytes is kept whole.
  for (std::size_t read; (read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, read);
  ::pclose(pipe);
  return output;
}

std::string quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

}  // namespace vorlix::testing
