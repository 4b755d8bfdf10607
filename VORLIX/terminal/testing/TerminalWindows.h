#pragma once

// The terminal windows of tests: a core app of the test's configuration, a
// fake desktop with one screen, and a window maker that gives every
// controller a fake window on that screen. Like the interface's tab page,
// the maker keeps each window's controller until the window closes. The
// windows remember their frames in defaults of the test's own.

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "base/Defaults.h"
#include "base/testing/ManualMainQueue.h"
#include "base/testing/TemporaryFolder.h"
#include "bridge/App.h"
#include "platform/testing/FakeWindowSystem.h"
#include "terminal/testing/FakeTerminalWindowView.h"
#include "terminal/windows/TerminalController.h"

namespace vorlix::testing {

class TerminalWindows {
 public:
  // The desktop's one screen is 1440 × 900 with a 30-point panel on top.
  explicit TerminalWindows(std::string_view config = "");
  // Releases the controllers and panes, and lets the core free them.
  ~TerminalWindows();
  TerminalWindows(const TerminalWindows&) = delete;
  TerminalWindows& operator=(const TerminalWindows&) = delete;

  // A controller with its window loaded (when `load`).
  std::shared_ptr<TerminalController> open(std::optional<SurfaceConfiguration> baseConfig = std::nullopt,
                                           std::optional<SurfaceTree> tree = std::nullopt, bool load = true);
  // The fake window of `controller`, or none.
  FakeTerminalWindowView* viewOf(const BaseTerminalController& controller) const;
  // A pane of the app, outside every tree.
  std::shared_ptr<SurfaceViewModel> pane() const;

  ManualMainQueue queue;
  TemporaryFolder folder;
  Defaults defaults;
  FakeWindowSystem desktop;
  std::shared_ptr<App> app;
  // Runs on each new window before its controller loads it.
  std::function<void(FakeTerminalWindowView&)> prepare;
  // The windows made, open or closed, in the order made.
  std::vector<std::unique_ptr<FakeTerminalWindowView>> views;
  // The style each window was made in.
  std::vector<std::string> styles;

 private:
  // The controllers of the open windows.
  std::vector<std::shared_ptr<TerminalController>> held_;
};

}  // namespace vorlix::testing
