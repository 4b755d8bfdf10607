// Giving scrollback memory back when the application asks for it: the
// oldest pages go, as when the budget prunes them, but their larger blocks
// are freed rather than kept for new pages.

#include "terminal/PageList.h"

namespace nimbrel::terminal {

std::size_t PageList::reclaimMemory(std::size_t threshold) noexcept {
  const std::size_t before = page_size;
  pruneWhileOver(threshold, nullptr, LargeBlock::free);
  return before - page_size;
}

}  // namespace nimbrel::terminal
