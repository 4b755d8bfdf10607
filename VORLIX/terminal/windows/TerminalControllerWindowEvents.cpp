#include "terminal/windows/TerminalController.h"

namespace vorlix {

void TerminalController::windowDidBecomeKey() { BaseTerminalController::windowDidBecomeKey(); }
void TerminalController::windowDidResignKey() { BaseTerminalController::windowDidResignKey(); }
void TerminalController::windowDidBecomeMain() {}
void TerminalController::windowDidMove() { BaseTerminalController::windowDidMove(); }
void TerminalController::windowDidResize() { BaseTerminalController::windowDidResize(); }

}  // namespace vorlix
