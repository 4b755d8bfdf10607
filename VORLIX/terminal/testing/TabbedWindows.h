#pragma once

// One window of idle tabs over the test's terminal windows, with a scripted
// user: the first tab is selected and is the key window.

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/testing/ScriptedInteraction.h"
#include "terminal/testing/TerminalWindows.h"

namespace vorlix::testing {

class TabbedWindows {
 public:
  explicit TabbedWindows(std::size_t count);
  TabbedWindows(const TabbedWindows&) = delete;
  TabbedWindows& operator=(const TabbedWindows&) = delete;

  FakeTerminalWindowView& view(std::size_t tab) const { return *windows.viewOf(*tabs[tab]); }
  WindowId id(std::size_t tab) const { return view(tab).id(); }
  // Runs the main queue until nothing is left on it.
  void settle() { windows.queue.runUntilIdle(); }

  TerminalWindows windows;
  ScriptedInteraction interaction;
  std::vector<std::shared_ptr<TerminalController>> tabs;
};

}  // namespace vorlix::testing
