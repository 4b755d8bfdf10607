/*
 * Sets up a fake desktop with plain and terminal windows, assigns the key and main roles, and
 * compares frontTerminalWindow() with the expected window. The desktop holds bare pointers to its
 * windows, so each test takes its plain window out again before that window is destroyed.
 */
#include "terminal/windows/FrontTerminalWindow.h"

#include <gtest/gtest.h>

#include <memory>

#include "terminal/testing/TerminalWindows.h"

namespace vorlix {
namespace {

using testing::FakePlatformWindow;
using testing::TerminalWindows;

// The desktop lists a plain window, then terminal windows `first` and
// `second`; the case says which windows are key and main and which comes out.
enum class Pick { none, plain, first, second };

TEST(FrontTerminalWindow, TheKeyWindowElseTheMainElseTheFirstTerminalWindow) {
  struct Case {
    const char* name;
    Pick key;
    Pick main;
    Pick front;
  };
  const Case cases[] = {
      {"key terminal window wins over the main one", Pick::second, Pick::first, Pick::second},
      {"plain key window: the main terminal window", Pick::plain, Pick::second, Pick::second},
      {"no key window: the main terminal window", Pick::none, Pick::second, Pick::second},
      {"plain key and main: the first terminal window in order", Pick::plain, Pick::plain, Pick::first},
      {"neither key nor main: the first terminal window", Pick::none, Pick::none, Pick::first},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TerminalWindows windows;
    const std::shared_ptr<TerminalController> first = windows.open();
    const std::shared_ptr<TerminalController> second = windows.open();
    FakePlatformWindow plain;
    // Put first in window order, so a search that took the first window without asking for a
    // controller would return the plain one.
    windows.desktop.windowList.insert(windows.desktop.windowList.begin(), &plain);
    // Turns a table entry into a window of this round; the windows are made anew for each case, so
    // the table cannot hold pointers.
    const auto window = [&](Pick pick) -> PlatformWindow* {
      switch (pick) {
        case Pick::none: return nullptr;
        case Pick::plain: return &plain;
        case Pick::first: return windows.viewOf(*first);
        case Pick::second: return windows.viewOf(*second);
      }
      return nullptr;
    };
    windows.desktop.key = window(c.key);
    windows.desktop.main = window(c.main);
    EXPECT_EQ(frontTerminalWindow(), window(c.front));
    // `plain` is destroyed before `windows`, so it must leave the list while it still exists.
    windows.desktop.windowList.erase(windows.desktop.windowList.begin());
  }
}

TEST(FrontTerminalWindow, NoneWithoutATerminalWindow) {
  TerminalWindows windows;
  FakePlatformWindow plain;
  windows.desktop.add(plain);
  windows.desktop.key = &plain;
  windows.desktop.main = &plain;
  EXPECT_EQ(frontTerminalWindow(), nullptr);
  // Same order here: `plain` goes before the desktop does.
  windows.desktop.remove(plain);
}

}  // namespace
}  // namespace vorlix
