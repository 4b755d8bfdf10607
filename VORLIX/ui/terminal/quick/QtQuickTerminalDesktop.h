#pragma once

// The desktop's screens for the quick terminal, and the maker of its
// controllers with their Qt windows. Main thread.

#include "terminal/quick/QuickTerminalState.h"
#include "terminal/quick/QuickTerminalWindowView.h"

namespace vorlix::ui {

class QtQuickTerminalDesktop final : public QuickTerminalDesktop {
 public:
  std::vector<QuickTerminalDisplay> displays() const override;
  // The screen of the active window, else the primary one.
  std::optional<QuickTerminalDisplay> mainDisplay() const override;
  std::optional<Point> pointer() const override;
};

// Controllers whose windows are QuickTerminalWindows on `desktop`'s screens;
// `desktop` outlives them.
QuickTerminalFactory quickTerminalFactory(const QuickTerminalDesktop& desktop);

}  // namespace vorlix::ui
