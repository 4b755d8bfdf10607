/*
 * Preheats the three pools in turn; a failure returns at once, leaving earlier pools preheated.
 */
#include "terminal/PageList.h"

namespace nimbrel::terminal {

Result<void> PageList::preheat(std::size_t nodes, std::size_t pages, std::size_t pins) noexcept {
  TRY(node_pool_.preheat(nodes));
  TRY(page_pool_.preheat(pages));
  return pin_pool_.preheat(pins);
}

}  // namespace nimbrel::terminal
