#include "terminal/windows/TerminalController.h"

namespace vorlix {

void TerminalController::closeTabUndoably(TerminalController& controller, bool /*registerRedo*/) {
  controller.closeTab();
}

void TerminalController::closeWindowImmediately(TerminalController& controller) { controller.closeWindow(); }

}  // namespace vorlix
