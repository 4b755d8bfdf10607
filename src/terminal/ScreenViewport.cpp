#include <variant>

#include "terminal/Screen.h"

namespace nimbrel::terminal {

void Screen::scroll(const Scroll& request) noexcept {
  std::visit([this](const auto& alternative) { pages.scroll(alternative); }, request);
  dirty = true;
}

}  // namespace nimbrel::terminal
