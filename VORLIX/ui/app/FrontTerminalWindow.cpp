#include "ui/app/FrontTerminalWindow.h"

#include <QtWidgets/QApplication>

#include "terminal/windows/FrontTerminalWindow.h"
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

QWidget* frontTerminalWindow() {
  PlatformWindow* const window = vorlix::frontTerminalWindow();
  // A tab is a page of its frame; the quick terminal is a window of its own.
  if (const auto* const page = dynamic_cast<const TabPage*>(window)) return page->windowFrame();
  return dynamic_cast<QWidget*>(window);
}

}  // namespace vorlix::ui
