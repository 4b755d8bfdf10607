#include "terminal/windows/TerminalWindowView.h"

#include "platform/WindowRestoration.h"

namespace vorlix {

void TerminalWindowView::setTabColor(std::optional<int> color) {
  if (tabColor == color) return;
  tabColor = color;
  WindowRestoration::invalidateInstalled();
}

}  // namespace vorlix
