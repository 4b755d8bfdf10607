#pragma once

// Bytes of images that several storages keep between them, within one limit:
// the panes of a tmux mirror share the budget of the surface that runs it.

#include <cstdint>

namespace nimbrel::terminal::kitty::graphics {

struct ImageBudget {
  std::uint64_t limit;
  // The sum of the sharing storages' bytes; each storage keeps it up to date.
  std::uint64_t used = 0;
};

}  // namespace nimbrel::terminal::kitty::graphics
