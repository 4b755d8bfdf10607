#include "cli/VorlixCLI.h"

#include <cstdio>
#include <cstdlib>

#include "base/VorlixClientIdentity.h"

namespace vorlix::VorlixCLI {

void run(std::string_view, std::span<const std::string>, const Environment&) {
  // Before anything else, so that every request it makes says so.
  VorlixClientIdentity::setPlatform("cli");
  std::fputs("vorlix: the pane command-line tool is not available in this build\n", stderr);
  std::exit(1);
}

}  // namespace vorlix::VorlixCLI
