#include "terminal/windows/BaseTerminalController.h"

namespace vorlix {

void BaseTerminalController::windowDidBecomeKey() {}
void BaseTerminalController::windowDidResignKey() {}
void BaseTerminalController::windowDidMove() {}
void BaseTerminalController::windowDidResize() {}
void BaseTerminalController::windowDidChangeOcclusionState() {}

}  // namespace vorlix
