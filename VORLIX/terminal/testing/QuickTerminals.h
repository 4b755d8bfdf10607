#pragma once

// The quick terminal of tests: the terminal windows' core app and queue,
// one 1600 × 1000 screen without panels, and a factory whose controllers
// get a fake window on that screen when they first show.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "terminal/quick/QuickTerminalController.h"
#include "terminal/testing/FakeQuickTerminalWindowView.h"
#include "terminal/testing/TerminalWindows.h"

namespace vorlix::testing {

class QuickTerminals {
 public:
  explicit QuickTerminals(std::string_view config = "");
  ~QuickTerminals();
  QuickTerminals(const QuickTerminals&) = delete;
  QuickTerminals& operator=(const QuickTerminals&) = delete;

  // A controller of `app` whose window, once made, is `view`.
  std::shared_ptr<QuickTerminalController> make(std::shared_ptr<App> app, QuickTerminalPosition position,
                                                std::optional<QuickTerminalRestorableState> restoring);
  // One of the windows' app, kept as `controller`.
  QuickTerminalController& make(QuickTerminalPosition position = QuickTerminalPosition::top,
                                std::optional<QuickTerminalRestorableState> restoring = std::nullopt);

  // Shows it and lets the slide end; hides it likewise.
  void showFully();
  void hideFully();
  // Its one pane, or the first; none in an empty tree.
  std::shared_ptr<SurfaceViewModel> onlyPane() const;
  // Whether the first pane's screen shows `text` within a few seconds.
  bool paneShows(const std::string& text);

  TerminalWindows windows;
  FakeQuickTerminalDesktop desktop;
  // The last window made.
  FakeQuickTerminalWindowView* view = nullptr;
  std::shared_ptr<QuickTerminalController> controller;
};

// Types `text` into `pane`'s terminal.
void type(const SurfaceViewModel& pane, std::string_view text);

}  // namespace vorlix::testing
