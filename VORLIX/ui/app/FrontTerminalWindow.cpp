#include "ui/app/FrontTerminalWindow.h"

#include <QtWidgets/QApplication>

#include "terminal/windows/TerminalController.h"
#include "ui/terminal/quick/QuickTerminalWindow.h"
#include "ui/terminal/windows/TabPage.h"
#include "ui/terminal/windows/WindowFrame.h"

namespace vorlix::ui {

// A sheet or dialog of a terminal window leaves that window the main one.
bool terminalWindowIsActive() {
  for (QWidget* window = QApplication::activeWindow(); window != nullptr;
       window = window->parentWidget() ? window->parentWidget()->window() : nullptr) {
    // The quick terminal's panes take their keys as a frame's do.
    if (dynamic_cast<WindowFrame*>(window) != nullptr || dynamic_cast<QuickTerminalWindow*>(window) != nullptr) {
      return true;
    }
  }
  return false;
}

QWidget* preferredTerminalFrame() {
  const TerminalController* const controller = TerminalController::preferredParent();
  const auto* const page = controller != nullptr ? dynamic_cast<const TabPage*>(controller->window()) : nullptr;
  return page != nullptr ? page->windowFrame() : nullptr;
}

}  // namespace vorlix::ui
