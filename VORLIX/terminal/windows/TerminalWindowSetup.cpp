/*
 * Turns the configuration and the stored level into a plain TerminalWindowSetup without touching a
 * window, and lets a live window prefer tabs for one turn of the main queue.
 */
#include "terminal/windows/TerminalWindowSetup.h"

#include "terminal/windows/TerminalWindowAppearance.h"

namespace vorlix {

TerminalWindowSetup terminalWindowSetup(const TerminalWindowSettings& settings, bool supportsUpdateAccessory,
                                        const std::optional<DefaultsValue>& storedLevel) {
  TerminalWindowSetup setup;
  setup.title = settings.title;
  setup.frameless = !settings.windowDecorations;
  setup.hidesWindowButtons = settings.macosWindowButtons == MacOSWindowButtons::hidden;
  if (!setup.frameless) {
    setup.rowAccessories.push_back(TabRowAccessory::resetSplitZoom);
    if (supportsUpdateAccessory) setup.rowAccessories.push_back(TabRowAccessory::update);
    setup.rowAccessories.push_back(TabRowAccessory::themeToggle);
    setup.rowAccessories.push_back(TabRowAccessory::settings);
  }
  // Decided outside the branch above, so a frameless window keeps its stored level too.
  setup.level = windowLevelFromDefault(storedLevel);
  return setup;
}

void preferTabbingForThisTurn(PlatformWindow& window, std::weak_ptr<const void> alive, MainQueue& queue) {
  window.setTabbingMode(TabbingMode::preferred);
  // The task holds the window by plain reference, so `alive` must expire no later than the window
  // is destroyed; the check then skips the call.
  queue.post([&window, alive = std::move(alive)] {
    if (!alive.expired()) window.setTabbingMode(TabbingMode::automatic);
  });
}

}  // namespace vorlix
