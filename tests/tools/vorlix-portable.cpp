// vorlix-portable: the host-neutral parts of the agent without a window, for
// tests and reviewers. Every answer is one compact JSON value on a line; a
// failure prints {"error": TEXT} and exits 1, a misuse exits 2.
//
//   vorlix-portable setup PROJECT GUIDE-FILE [--replace]
//                              prepares PROJECT for the outside coding agent with the guide's
//                              text: the summary line as a JSON string; exit 1 when a step failed
//   vorlix-portable skills source [--exe PATH] [--resources DIR]
//                              the folder the skill texts come from, or null (VORLIX_DOCS_DIR
//                              of the environment first)
//   vorlix-portable skills install SOURCE [--server NAME] [--names N,…]
//                              installs the skills of SOURCE into $HOME/.claude/skills:
//                              {"directory", "installed": [names read]}
//   vorlix-portable skills uninstall [--names N,…]
//                              removes the managed ones: {"directory"}
//
// --names defaults to all six skills.

#include <cstdio>
#include <string_view>
#include <vector>

#include "vorlix-portable.h"

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  if (const std::optional<int> status = runClaudeCodeCommand(args)) return *status;
  std::printf("{\"error\":\"usage: vorlix-portable setup|skills ...\"}\n");
  return 2;
}
