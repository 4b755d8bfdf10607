#include <variant>

#include "terminal/Screen.h"

namespace nimbrel::terminal {

void Screen::scroll(const Scroll& request) noexcept {
  const bool followed = pages.viewport == PageList::Viewport::active;
  std::visit([this](const auto& alternative) { pages.scroll(alternative); }, request);
  // A viewport that follows the active area before and after shows the same
  // rows: typing scrolls to the bottom at every key, which redraws nothing.
  if (!followed || pages.viewport != PageList::Viewport::active) dirty = true;
}

}  // namespace nimbrel::terminal
