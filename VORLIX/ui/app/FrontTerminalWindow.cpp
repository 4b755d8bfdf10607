#include "ui/app/FrontTerminalWindow.h"

#include <QtWidgets/QApplication>

#include "terminal/windows/TerminalController.h"
#include "ui/terminal/windows/TabPage.h"
#include "ui/terminal/windows/WindowFrame.h"

namespace vorlix::ui {

bool terminalWindowIsActive() { return dynamic_cast<WindowFrame*>(QApplication::activeWindow()) != nullptr; }

QWidget* frontTerminalWindow() {
  const TerminalController* const controller = TerminalController::preferredParent();
  const auto* const page = controller != nullptr ? dynamic_cast<const TabPage*>(controller->window()) : nullptr;
  return page != nullptr ? page->windowFrame() : nullptr;
}

}  // namespace vorlix::ui
