/*
 * Puts one question to each candidate in turn, whether a terminal controller owns it, and returns
 * at the first yes. Nothing is cached, so the answer follows the window system's current state.
 */
#include "terminal/windows/FrontTerminalWindow.h"

#include <vector>

#include "terminal/windows/BaseTerminalController.h"

namespace vorlix {
namespace {

// Accepts null, so a missing key or main window simply fails the test.
bool isTerminalWindow(const PlatformWindow* window) {
  return window != nullptr && BaseTerminalController::controllerOf(*window) != nullptr;
}

}  // namespace

PlatformWindow* frontTerminalWindow() {
  const WindowSystem& system = WindowSystem::shared();
  if (PlatformWindow* const key = system.keyWindow(); isTerminalWindow(key)) return key;
  if (PlatformWindow* const main = system.mainWindow(); isTerminalWindow(main)) return main;
  for (PlatformWindow* const window : system.windows()) {
    if (isTerminalWindow(window)) return window;
  }
  return nullptr;
}

}  // namespace vorlix
