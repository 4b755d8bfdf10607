#include "terminal/windows/TerminalController.h"

namespace vorlix {

void TerminalController::relabelTabs() {}

void TerminalController::checkTabOrder() {}

}  // namespace vorlix
