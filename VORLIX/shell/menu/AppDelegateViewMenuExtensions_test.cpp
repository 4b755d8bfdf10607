/*
 * Checks the View menu additions by building a delegate, installing the items either through a
 * launch or by a direct call, and comparing the menu model with expected titles, shortcuts and
 * represented objects. Commands are then sent through the menu's trigger or key handling, and
 * their effect is read from the window zoom, the defaults, the recorded beeps or the scripted
 * interaction. State that the installation reads, such as a stored collapse, must be set before
 * the launch. Titles and enabled flags that depend on validation are read after `willShow`, and
 * work posted to the queue needs `runUntilIdle` before its result can be seen.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/NotificationCenter.h"
#include "platform/testing/RecordedSystemSound.h"
#include "platform/testing/ScriptedInteraction.h"
#include "shell/testing/AppDelegateFixture.h"
#include "terminal/sidebar/RightSidebarTab.h"
#include "terminal/sidebar/SidebarLayoutState.h"
#include "terminal/splits/SplitLayoutShape.h"

namespace vorlix {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using ::testing::SizeIs;

// Command with Option, as Linux reads it.
constexpr KeyModifiers option_command{.control = true, .option = true, .shift = true};

// The titles of what the installation appends, in order.
const std::vector<std::string> appended_titles = {
    "-", "Pane Fullscreen", "Hide Tab Sidebar", "Hide Right Sidebar", "Right Sidebar", "Dictate into Terminal",
    "Hands-Free Conversation", "Attach File to Terminal…", "Layouts…", "New Grid Layout", "Lock Split Layout",
    "Save Split Layout…", "Apply Split Layout…", "Compare Pane With…", "Auto-Answer Prompts in This Pane",
    "Broadcast Input to All Panes", "New tmux Pane"};
// "Zoom In" stands twice because the model also holds the hidden "+" item.
const std::vector<std::string> zoom_titles = {"-", "Zoom In", "Zoom In", "Zoom Out", "Actual Size"};

class ViewMenuExtensionsTest : public testing::AppDelegateFixture {
 protected:
  // Dereferences what it finds, so it is for tests that still have a View menu.
  Menu& view() { return *delegate->mainMenu().itemAt({"View"})->submenu; }

  // As the model holds them, hidden ones too; a separator is "-".
  static std::vector<std::string> titles(const Menu& menu) {
    std::vector<std::string> texts;
    for (const std::shared_ptr<MenuItem>& item : menu.items) texts.push_back(item->separator ? "-" : item->title);
    return texts;
  }

  MenuItem& viewItem(const std::string& title) { return *delegate->mainMenu().itemAt({"View", title}); }

  // Found by its action, since its title changes with the zoom level, as in "Actual Size (110%)".
  // The item must be installed: the search result is dereferenced unchecked.
  MenuItem& resetItem() {
    const auto found = std::ranges::find(view().items, std::optional<std::string>("windowZoomReset:"),
                                         [](const auto& item) { return item->action; });
    return **found;
  }

  // Opens a terminal, focuses its first surface and makes its window the key one, so that the
  // lookup of the front pane has something to find.
  void keyTerminalWindow() {
    const std::shared_ptr<TerminalController> controller = terminals.open();
    controller->focusedSurfaceDidChange(controller->surfaceTree.get().surfaceAt(0));
    terminals.desktop.key = controller->window();
  }
};

TEST_F(ViewMenuExtensionsTest, AddsTheZoomGroupAfterTheFontSizeItemsAndTheRestOnceAtTheEnd) {
  struct Case {
    const char* what;
    void (*prepare)(Menu& root, Menu& view);
    // Zero stands for a real launch, which must do the installation by itself; any other number is
    // how often the method is called directly, without a launch.
    int runs;
    // Where the zoom group stands among the menu's own items; none: at
    // their end.
    std::optional<std::string> after;
  };
  // Takes away the anchor of the zoom group, which then has to land behind the menu's own items.
  const auto withoutDecrease = [](Menu&, Menu& view) {
    std::erase_if(view.items, [](const auto& item) { return item->action == "decreaseFontSize:"; });
  };
  // Blanks the submenu's title so that the first search in `viewMenu` fails and the menu has to be
  // found by its item's title.
  const auto titledOnly = [](Menu& root, Menu&) {
    for (const auto& item : root.items) {
      if (item->title == "View") item->submenu->title = "";
    }
  };
  const Case cases[] = {
      {"at launch", [](Menu&, Menu&) {}, 0, "Decrease Font Size"},
      {"installed twice", [](Menu&, Menu&) {}, 2, "Decrease Font Size"},
      {"without a decreaseFontSize: item", withoutDecrease, 1, std::nullopt},
      {"a View menu known by its item's title", titledOnly, 1, "Decrease Font Size"},
  };
  for (const Case& test : cases) {
    make();
    test.prepare(delegate->mainMenu().root(), view());
    // Taken after the preparation and before the installation, so the expectation builds on
    // whatever items the menu has in this case.
    const std::vector<std::string> own = titles(view());
    if (test.runs == 0) launch();
    for (int run = 0; run < test.runs; ++run) delegate->installViewMenuExtensions();
    std::vector<std::string> expected = own;
    // Points behind the named item, which must be among the menu's own titles. The result is the
    // own titles with 5 zoom entries put in and 17 appended: the marker separator and one item for
    // each of the 16 rows.
    const auto anchor = test.after ? std::ranges::find(expected, *test.after) + 1 : expected.end();
    expected.insert(anchor, zoom_titles.begin(), zoom_titles.end());
    expected.insert(expected.end(), appended_titles.begin(), appended_titles.end());
    EXPECT_EQ(titles(view()), expected) << test.what;
    // Counts the marker itself, which for the case installed twice shows that the second call
    // stopped early.
    EXPECT_EQ(std::ranges::count(view().items, std::optional<std::string>("vorlixViewMenuExtensions"),
                                 [](const auto& item) { return item->identifier; }),
              1)
        << test.what;
    // Each case builds a fresh delegate with `make`, so the fixture is taken down by hand between
    // them; gtest calls `TearDown` once more after the body.
    TearDown();
  }
}

TEST_F(ViewMenuExtensionsTest, WithoutAViewMenuNothingIsAdded) {
  make();
  // Removing the item takes its submenu along, so both searches in `viewMenu` come up empty.
  std::erase_if(delegate->mainMenu().root().items, [](const auto& item) { return item->title == "View"; });
  const std::vector<std::string> before = titles(delegate->mainMenu().root());
  delegate->installViewMenuExtensions();
  EXPECT_EQ(titles(delegate->mainMenu().root()), before);
  // Still empty because the installation returned before any sidebar item was built.
  EXPECT_EQ(delegate->toggleLeftSidebarMenuItem.lock(), nullptr);
}

TEST_F(ViewMenuExtensionsTest, TheZoomItemsStepThroughTheLevelsAndStopAtEitherEnd) {
  // The level to start from and the one expected after a single step either way. Where a step
  // equals `from`, the level is at that end: 2.0 stays 2.0 going in, 0.75 stays 0.75 going out.
  struct Case {
    double from;
    double in;
    double out;
  };
  const Case cases[] = {
      {2.0, 2.0, 1.75},
      {0.75, 0.85, 0.75},
      {1.0, 1.1, 0.85},
      {1.25, 1.5, 1.1},
  };
  make();
  launch();
  MenuItem& zoom_in = viewItem("Zoom In");
  MenuItem& zoom_out = viewItem("Zoom Out");
  for (const Case& test : cases) {
    window_zoom.setLevel(test.from);
    // `trigger` is expected to report false at the end of the range, where the item has nothing to
    // do, and true elsewhere. The level is set back before each step, so the steps do not add up.
    EXPECT_EQ(delegate->mainMenu().trigger(zoom_in), test.in != test.from) << test.from;
    EXPECT_EQ(window_zoom.level(), test.in) << "in from " << test.from;
    window_zoom.setLevel(test.from);
    EXPECT_EQ(delegate->mainMenu().trigger(zoom_out), test.out != test.from) << test.from;
    EXPECT_EQ(window_zoom.level(), test.out) << "out from " << test.from;
    // The commands themselves, whatever the item's validation says.
    window_zoom.setLevel(test.from);
    delegate->windowZoomIn();
    EXPECT_EQ(window_zoom.level(), test.in) << "in from " << test.from;
    window_zoom.setLevel(test.from);
    delegate->windowZoomOut();
    EXPECT_EQ(window_zoom.level(), test.out) << "out from " << test.from;
  }
  // The last case leaves the level at 1.1, one step out from 1.25, so there is a zoom to undo and
  // the item can be triggered.
  EXPECT_TRUE(delegate->mainMenu().trigger(resetItem()));
  EXPECT_EQ(window_zoom.level(), 1.0);
  EXPECT_FALSE(defaults.object(WindowZoom::defaultsKey)) << "1.0 is stored as no zoom";
}

TEST_F(ViewMenuExtensionsTest, BothZoomInKeysZoomInAndTheResetItemNamesTheScale) {
  make();
  launch();
  // Starts at 1.0, so "=" leads to 1.1 and the "+" further down to 1.25.
  ASSERT_TRUE(delegate->mainMenu().performKeyEquivalent("=", option_command));
  EXPECT_EQ(window_zoom.level(), 1.1);
  // The title and the enabled flag are brought up to date when the menu is about to show; read
  // before this call, they could still be those of the earlier level.
  delegate->mainMenu().willShow(view());
  EXPECT_EQ(resetItem().title, "Actual Size (110%)");
  EXPECT_TRUE(resetItem().enabled);
  ASSERT_TRUE(delegate->mainMenu().performKeyEquivalent("+", option_command));
  EXPECT_EQ(window_zoom.level(), 1.25);
  delegate->mainMenu().performKeyEquivalent("=", {.control = true, .shift = true});
  EXPECT_EQ(window_zoom.level(), 1.25) << "without Alt it is no window zoom";

  // Collected by action, as the two items share one title. They keep the order of the table: "="
  // first, then the hidden "+".
  std::vector<const MenuItem*> zoom_in;
  for (const auto& item : view().items) {
    if (item->action == "windowZoomIn:") zoom_in.push_back(item.get());
  }
  ASSERT_THAT(zoom_in, SizeIs(2));
  delegate->mainMenu().willShow(view());
  EXPECT_FALSE(zoom_in[0]->hidden);
  EXPECT_TRUE(zoom_in[1]->hidden) << "the \"+\" item never shows";
  EXPECT_EQ(zoom_in[1]->keyEquivalent, (KeyboardShortcut{KeyEquivalent("+"), option_command}));
  EXPECT_EQ(zoom_in[1]->target, MenuItemTarget::delegate);

  ASSERT_TRUE(delegate->mainMenu().performKeyEquivalent("0", option_command));
  EXPECT_EQ(window_zoom.level(), 1.0);
  delegate->mainMenu().willShow(view());
  EXPECT_EQ(resetItem().title, "Actual Size");
  EXPECT_FALSE(resetItem().enabled);
}

TEST_F(ViewMenuExtensionsTest, TheSidebarItemsFollowTheStoredStateAndEachAnnouncedCollapse) {
  // Stored before the launch, because the item takes its first title from the defaults. Nothing is
  // stored for the right sidebar, which therefore counts as open.
  defaults.set("vorlix.sidebar.collapsed", true);
  make();
  launch();
  std::shared_ptr<MenuItem> left = delegate->toggleLeftSidebarMenuItem.lock();
  const std::shared_ptr<MenuItem> right = delegate->toggleRightSidebarMenuItem.lock();
  ASSERT_NE(left, nullptr);
  ASSERT_NE(right, nullptr);
  EXPECT_EQ(left->title, "Show Tab Sidebar");
  EXPECT_EQ(right->title, "Hide Right Sidebar");
  EXPECT_EQ(left->keyEquivalent, (KeyboardShortcut{KeyEquivalent("\\"), {.control = true, .shift = true}}));
  EXPECT_EQ(right->keyEquivalent,
            (KeyboardShortcut{KeyEquivalent("\\"), {.control = true, .option = true, .shift = true}}));

  int changes = 0;
  const Connection counted = delegate->mainMenu().changed.connect([&changes] { ++changes; });
  // Works on the same defaults as the delegate; its setters announce the collapse that the items
  // listen for. One announcement per sidebar makes two menu changes.
  SidebarLayoutState layout({.defaults = defaults});
  layout.setLeftSidebarCollapsed(false);
  layout.setRightSidebarCollapsed(true);
  EXPECT_EQ(left->title, "Hide Tab Sidebar");
  EXPECT_EQ(right->title, "Show Right Sidebar");
  EXPECT_EQ(changes, 2) << "the bars show the new titles";

  // Anything but a Boolean leaves the title.
  NotificationCenter::shared().post("vorlix.sidebar.collapseChanged", nullptr, {{"collapsed", 1}});
  // Carries no "collapsed" entry at all, whereas the post before it carries an integer.
  NotificationCenter::shared().post("vorlix.rightSidebar.collapseChanged", nullptr, {});
  EXPECT_EQ(left->title, "Hide Tab Sidebar");
  EXPECT_EQ(right->title, "Show Right Sidebar");

  // An item no longer in the menu is forgotten, not kept alive.
  const std::weak_ptr<MenuItem> gone = left;
  // The menu and `left` each hold the item, so both have to let go before `gone` can expire. The
  // erase compares against `left` and so has to come before the reset.
  std::erase(view().items, left);
  left.reset();
  EXPECT_EQ(gone.lock(), nullptr);
  // Announces to an observer whose item is gone; it must return quietly and leave the right item
  // alone.
  layout.setLeftSidebarCollapsed(true);
  EXPECT_EQ(right->title, "Show Right Sidebar");
}

TEST_F(ViewMenuExtensionsTest, TheSubmenusListThePanelsAndTheBuiltInLayouts) {
  make();
  launch();
  const Menu& tabs = *viewItem("Right Sidebar").submenu;
  // Asserted rather than expected, since the loop below uses one index for both lists.
  ASSERT_THAT(tabs.items, SizeIs(RightSidebarTab::allCases().size()));
  for (std::size_t index = 0; index < tabs.items.size(); ++index) {
    const RightSidebarTab tab = RightSidebarTab::allCases()[index];
    const MenuItem& item = *tabs.items[index];
    EXPECT_EQ(item.title, tab.title());
    EXPECT_EQ(item.action, "showRightSidebarTab:");
    EXPECT_EQ(item.representedObject, MenuRepresentedObject(std::string(tab.rawValue())));
    EXPECT_EQ(item.symbolName, std::string(tab.symbolName()));
  }
  // The loop compares the menu with `allCases` itself; these two lines pin the first and last
  // panel by their raw values.
  EXPECT_EQ(tabs.items.front()->representedObject, MenuRepresentedObject(std::string("agent")));
  EXPECT_EQ(tabs.items.back()->representedObject, MenuRepresentedObject(std::string("access-keys")));

  std::vector<std::string> ids;
  for (const auto& item : viewItem("New Grid Layout").submenu->items) {
    EXPECT_EQ(item->action, "applyBuiltInGridLayout:");
    // Takes the id back through `find`, as proof that the represented object leads to the layout
    // the item is titled after.
    EXPECT_EQ(BuiltInLayout::find(std::get<std::string>(item->representedObject))->title, item->title);
    ids.push_back(std::get<std::string>(item->representedObject));
  }
  EXPECT_THAT(ids, ElementsAre("columns-2", "rows-2", "columns-3", "grid-2x2", "grid-3x2", "main-left"));
}

// Dictation and hands-free have no service in this build; attaching files
// asks the front window's focused pane, and beeps without one.
TEST_F(ViewMenuExtensionsTest, AttachingAFileGoesToTheFrontPaneAndTheVoiceItemsStayDisabled) {
  testing::RecordedSystemSound sound;
  testing::ScriptedInteraction interaction;
  Interaction::install(interaction);
  make();
  launch();
  delegate->mainMenu().willShow(view());
  EXPECT_FALSE(viewItem("Dictate into Terminal").enabled);
  EXPECT_FALSE(viewItem("Hands-Free Conversation").enabled);
  MenuItem& attach = viewItem("Attach File to Terminal…");
  EXPECT_TRUE(attach.enabled);

  // No terminal window is open yet. Triggering succeeds all the same, as the pane is looked up
  // once the queue runs; then comes one beep and no question.
  ASSERT_TRUE(delegate->mainMenu().trigger(attach));
  queue.runUntilIdle();
  EXPECT_EQ(sound.beeps, 1);
  EXPECT_THAT(interaction.asked(), IsEmpty());

  keyTerminalWindow();
  // An empty answer stands for a chooser closed without a file, so the test ends at the question
  // and attaches nothing. The beep count staying at 1 shows that a pane was found this time.
  interaction.answerChoice(std::nullopt);
  ASSERT_TRUE(delegate->mainMenu().trigger(attach));
  queue.runUntilIdle();
  EXPECT_EQ(sound.beeps, 1);
  ASSERT_THAT(interaction.asked(), SizeIs(1));
  EXPECT_EQ(interaction.asked()[0].kind, testing::ScriptedInteraction::Kind::chooseFile);
}

}  // namespace
}  // namespace vorlix
