/*
 * Reports on standard error that the agent is unavailable, then exits with status 1.
 */
#include "codingagent/VorlixCodeCLI.h"

#include <cstdio>
#include <cstdlib>

namespace vorlix::VorlixCodeCLI {

void run() {
  std::fputs("vorlix-code: the coding agent is not available in this build\n", stderr);
  std::exit(1);
}

}  // namespace vorlix::VorlixCodeCLI
