/*
 * Drives the menu and action functions against panes that run real shell commands. Each test
 * starts a pane through the fixture, and where the outcome depends on the program's output or on
 * the core, it runs the main queue until the state shows. Menus are rebuilt after each change,
 * because their items hold the state of the moment they were made.
 */
#include "bridge/SurfaceCommands.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "base/testing/LogCapture.h"
#include "base/testing/ManualMainQueue.h"
#include "base/testing/TemporaryFolder.h"
#include "bridge/SurfaceViewModel.h"
#include "bridge/testing/CoreForTests.h"
#include "bridge/testing/RecordedPointer.h"
#include "platform/testing/FakePasteboards.h"

namespace vorlix {
namespace {

using ::testing::ElementsAre;
using testing::LogCapture;
using testing::ManualMainQueue;
using testing::TemporaryFolder;
using namespace std::chrono_literals;

// Separators become "-", so one list can check titles, order and grouping together.
std::vector<std::string> titles(const std::vector<SurfaceMenuItem>& items) {
  std::vector<std::string> shown;
  for (const SurfaceMenuItem& item : items) shown.push_back(item.isSeparator() ? "-" : item.title);
  return shown;
}

// A missing action is recorded as a failure, and the first item is returned only to have a valid
// reference; the list must therefore not be empty.
const SurfaceMenuItem& itemFor(const std::vector<SurfaceMenuItem>& items, std::string_view action) {
  for (const SurfaceMenuItem& item : items) {
    if (item.action == action) return item;
  }
  ADD_FAILURE() << "no item for " << action;
  return items.front();
}

// Members are destroyed in reverse order, so the queue and the folder outlive the app and the
// pane.
class SurfaceCommands : public ::testing::Test {
 protected:
  void TearDown() override {
    // Dropping the last reference leaves the surface to be freed on a later turn of the main
    // queue. Running the queue here gets that done while the app still exists.
    pane.reset();
    queue.runUntilIdle();
  }

  void start(std::string command) {
    SurfaceConfiguration configuration;
    configuration.command = std::move(command);
    // A second call in one test replaces the earlier pane.
    pane = SurfaceViewModel::create(*app, configuration);
    ASSERT_NE(pane->surface(), nullptr);
  }

  bool waitFor(const std::function<bool()>& holds) { return queue.runUntil(holds); }

  // The text lands inside a single-quoted shell command and a printf format, so it must be free of
  // quotes and percent signs. The sleep keeps the program running after it has printed, and the
  // wait ends once the text is in the viewport.
  void startShowing(const std::string& text) {
    start("/bin/sh -c 'printf \"" + text + "\"; exec sleep 1000'");
    ASSERT_TRUE(waitFor([&] { return testing::viewportText(pane->surface()).find(text) != std::string::npos; }));
  }

  ManualMainQueue queue;
  TemporaryFolder folder;
  std::shared_ptr<App> app = testing::makeApp(folder, "");
  std::shared_ptr<SurfaceViewModel> pane;
};

TEST_F(SurfaceCommands, TheContextMenuStartsWithTheSelectionsItemsOnlyWithASelection) {
  startShowing("hello");
  EXPECT_THAT(titles(contextMenuItems(*pane)),
              ElementsAre("Paste", "Insert File Path(s)…", "Copy Smart Token", "Open in Editor", "-", "Search All Tabs…",
                          "Export Scrollback…", "-", "Split Right", "Split Left", "Split Down", "Split Up", "-",
                          "Reset Terminal", "Toggle Terminal Inspector", "Terminal Read-only", "-",
                          "Change Tab Title...", "Change Terminal Title..."));
  // Copy stays an answered action here; it is the lack of a selection that disables it.
  EXPECT_FALSE(validateSurfaceAction(*pane, "copy:").enabled);

  ASSERT_TRUE(performSurfaceAction(*pane, "selectAll:"));
  // The true above says only that the action was answered, so the selection itself is waited for.
  ASSERT_TRUE(waitFor([&] { return pane->selectionText().has_value(); }));
  const std::vector<SurfaceMenuItem> items = contextMenuItems(*pane);
  const std::vector<std::string> shown = titles(items);
  // Four rows depend on the selection; "Paste" as the fifth shows that the usual menu follows
  // directly.
  EXPECT_THAT(std::vector(shown.begin(), shown.begin() + 5),
              ElementsAre("Copy", "Send to agent", "Ask agent about this", "Explain this error", "Paste"));
  EXPECT_TRUE(itemFor(items, "copy:").state.enabled);
}

TEST_F(SurfaceCommands, ActionsNobodyAnswersAreDisabledUntilAHandlerIsRegistered) {
  start("sleep 1000");
  // The menu lists these, but the built-in table has none of them, so without a handler each is
  // shown disabled and performing it returns false.
  const std::vector<std::string> addOns = {"attachFilesToPane:", "smartCopyToken:", "openInEditor:",
                                           "searchAllTabs:", "exportScrollback:", "changeTabTitle:"};
  const std::vector<SurfaceMenuItem> items = contextMenuItems(*pane);
  for (const std::string& action : addOns) {
    SCOPED_TRACE(action);
    EXPECT_FALSE(itemFor(items, action).state.enabled);
    EXPECT_FALSE(performSurfaceAction(*pane, action));
  }
  // These come from the built-in table and need no registration.
  for (const char* own : {"paste:", "splitRight:", "splitUp:", "resetTerminal:", "changeTitle:"}) {
    EXPECT_TRUE(itemFor(items, own).state.enabled) << own;
  }

  int opened = 0;
  pane->actionHandlers.add("openInEditor:", [&opened](SurfaceViewModel&) { ++opened; });
  // A new menu is built, since the items made before the registration keep their disabled state.
  EXPECT_TRUE(itemFor(contextMenuItems(*pane), "openInEditor:").state.enabled);
  EXPECT_TRUE(performSurfaceAction(*pane, "openInEditor:"));
  EXPECT_EQ(opened, 1);
}

TEST_F(SurfaceCommands, ValidationFollowsTheSelectionClipboardTheSearchAndReadOnly) {
  start("sleep 1000");
  testing::FakePasteboards pasteboards;
  // The selection clipboard has no text yet, which disables the item.
  EXPECT_FALSE(validateSurfaceAction(*pane, "pasteSelection:").enabled);
  pasteboards.selection().setString("picked");
  EXPECT_TRUE(validateSurfaceAction(*pane, "pasteSelection:").enabled);

  EXPECT_FALSE(validateSurfaceAction(*pane, "findHide:").enabled);
  // A default-constructed state is enough: validation checks only that one is present.
  pane->setSearchState(std::make_shared<SearchState>());
  EXPECT_TRUE(validateSurfaceAction(*pane, "findHide:").enabled);

  EXPECT_EQ(validateSurfaceAction(*pane, "toggleReadonly:"), (SurfaceMenuState{.enabled = true, .checked = false}));
  pane->readonly.set(true);
  // Read from a whole menu this time, to show that the check mark reaches the item.
  EXPECT_EQ(itemFor(contextMenuItems(*pane), "toggleReadonly:").state,
            (SurfaceMenuState{.enabled = true, .checked = true}));
}

TEST_F(SurfaceCommands, ARefusedPasteIsLoggedAndACopyOfNothingIsNot) {
  start("sleep 1000");
  // Created after the pane has started, so the lines compared below come from the two commands.
  LogCapture captured;
  // No clipboards in this process: the core's paste finds nothing to read.
  ASSERT_TRUE(performSurfaceAction(*pane, "paste:"));
  // The core refuses this one too, but with nothing selected no line is written, which leaves the
  // paste's line alone in the capture.
  ASSERT_TRUE(performSurfaceAction(*pane, "copy:"));
  EXPECT_THAT(captured.lines(), ElementsAre("error (nimbrel): action failed action=paste_from_clipboard"));
}

TEST_F(SurfaceCommands, AControlClickOpensTheMenuAfterARightPressUnlessTheProgramCapturesTheMouse) {
  struct Case {
    const char* command;
    bool menu;
  };
  // The second program prints the terminal sequence that turns mouse reporting on, then sleeps so
  // that the mode stays in force.
  const Case cases[] = {
      {"sleep 1000", true},
      {"/bin/sh -c 'printf \"\\033[?1000h\"; exec sleep 1000'", false},
  };
  const Input::Mods control{Input::Mods::ctrl};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    start(c.command);
    if (!c.menu) {
      // The sequence takes effect only once the core has read the program's output; a click before
      // that would still open the menu.
      ASSERT_TRUE(waitFor([&] { return nimbrel_surface_mouse_captured(pane->surface()); }));
    }
    std::vector<std::string> sent;
    // Pointer events are recorded in the list instead, which shows whether a right press was sent.
    pane->pointerInput = std::make_unique<testing::RecordedPointer>(sent);
    const auto menu = contextMenuForPress(*pane, Input::MouseButton::left, control, false);
    EXPECT_EQ(menu.has_value(), c.menu);
    if (c.menu) {
      // The left press has become a right one with the same modifiers.
      EXPECT_THAT(sent, ElementsAre("button press right " + std::to_string(control.rawValue)));
    } else {
      // With the mouse captured the function returns before sending anything.
      EXPECT_TRUE(sent.empty());
    }
  }
  // Neither press gets as far as the capture test: the right one was used by the core, and the
  // left one lacks control.
  EXPECT_FALSE(contextMenuForPress(*pane, Input::MouseButton::right, {}, true));
  EXPECT_FALSE(contextMenuForPress(*pane, Input::MouseButton::left, {}, false));
}

}  // namespace
}  // namespace vorlix
