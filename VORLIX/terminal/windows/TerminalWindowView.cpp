#include "terminal/windows/TerminalWindowView.h"

#include "platform/WindowRestoration.h"

namespace vorlix {

void TerminalWindowView::setTabColor(TerminalTabColor color) {
  if (tabColor == color) return;
  tabColor = color;
  tabColorDidChange();
  WindowRestoration::invalidateInstalled();
}

}  // namespace vorlix
