#pragma once

// What a new terminal window is made with, decided from the configuration
// and the stored level before the interface builds it: its title, whether
// it has a frame and window buttons, the accessories on the right of its
// tab row, and its level. Main thread.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/DefaultsValue.h"
#include "base/MainQueue.h"
#include "bridge/ConfigTypes.h"
#include "platform/WindowSystem.h"

namespace vorlix {

// Right to left from the row's end, in the order they are added.
enum class TabRowAccessory { resetSplitZoom, update, themeToggle, settings };

struct TerminalWindowSettings {
  std::optional<std::string> title;
  bool windowDecorations = true;
  MacOSWindowButtons macosWindowButtons = MacOSWindowButtons::visible;
};

struct TerminalWindowSetup {
  std::optional<std::string> title;
  // No frame and no tab row; the tabs keep their own accessories.
  bool frameless = false;
  bool hidesWindowButtons = false;
  std::vector<TabRowAccessory> rowAccessories;
  WindowLevel level = WindowLevel::normal;

  friend bool operator==(const TerminalWindowSetup&, const TerminalWindowSetup&) = default;
};

// `storedLevel` is "TerminalDefaultLevel" as the defaults hold it.
TerminalWindowSetup terminalWindowSetup(const TerminalWindowSettings& settings, bool supportsUpdateAccessory,
                                        const std::optional<DefaultsValue>& storedLevel);

// The window joins a tab group by preference while it is set up and shown
// in this turn, and follows the desktop's setting from the next one, while
// `alive` still holds.
void preferTabbingForThisTurn(PlatformWindow& window, std::weak_ptr<const void> alive,
                              MainQueue& queue = MainQueue::shared());

}  // namespace vorlix
