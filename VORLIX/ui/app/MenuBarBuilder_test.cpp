/*
 * Runs the menu bar code against an in-memory model and real Qt windows, checking the resulting
 * actions and what the model was asked to perform. The fixture attaches a bar to a plain window;
 * the tests then open menus, usually by emitting aboutToShow and aboutToHide by hand, and press
 * keys or trigger actions. A model change reaches the bar through a queued call, so each test that
 * emits `changed` processes events before looking. The last two tests leave the fixture and use
 * terminal window frames.
 */
#include "ui/app/MenuBarBuilder.h"

#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QStackedWidget>
#include <functional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ui/terminal/windows/TabPage.h"
#include "ui/terminal/windows/WindowFrame.h"

namespace vorlix::ui {
namespace {

using ::testing::ElementsAre;

// A main menu whose validation the test writes; it records what it is
// asked to perform.
class ScriptedMainMenu final : public MainMenu {
 public:
  Menu& root() override { return root_; }
  void willShow(Menu& menu) override {
    // The hook goes first so that validation sees the items it has just put in the menu.
    if (menu.menuNeedsUpdate) menu.menuNeedsUpdate(menu);
    if (validate) validate(menu);
  }
  bool trigger(MenuItem& item) override {
    // Neither `enabled` nor `state` is looked at or changed here, so a disabled item is recorded
    // too, and a mark seen after a trigger comes from the state the item already had.
    performed.push_back(item.title);
    return true;
  }

  Menu root_;
  std::function<void(Menu&)> validate;
  std::vector<std::string> performed;
};

std::shared_ptr<MenuItem> item(std::string title, std::optional<KeyboardShortcut> key = {}) {
  return MenuItem::make({.title = std::move(title), .action = "act:", .keyEquivalent = std::move(key)});
}

std::shared_ptr<MenuItem> menuOf(std::string title, MenuItems items) {
  // The title is copied into the item, not moved, because the submenu's initializer after it reads
  // it again.
  return MenuItem::make({.title = title, .submenu = std::make_shared<Menu>(Menu{title, std::move(items)})});
}

KeyboardShortcut control(const char* key) { return {KeyEquivalent(key), {.control = true}}; }

// Looks the menu up from the window's present bar. A rebuild deletes the old bar with its menus,
// so a pointer from before one must not be used after it.
QMenu* menuTitled(QMainWindow& window, const char* title) {
  for (QAction* action : window.menuBar()->actions()) {
    if (action->text() == QString::fromUtf8(title)) return action->menu<QMenu*>();
  }
  return nullptr;
}

// Finds hidden actions as well, since visibility is not compared.
QAction* actionTitled(QMenu& menu, const char* title) {
  for (QAction* action : menu.actions()) {
    if (action->text() == QString::fromUtf8(title)) return action;
  }
  return nullptr;
}

struct Shown {
  std::string title;
  bool enabled;
  bool checked;
  bool operator==(const Shown&) const = default;
};

std::vector<Shown> shown(const QMenu& menu) {
  std::vector<Shown> actions;
  for (const QAction* action : menu.actions()) {
    actions.push_back(
        {action->isSeparator() ? "---" : action->text().toStdString(), action->isEnabled(), action->isChecked()});
  }
  return actions;
}

struct MenuBarBuilderTest : ::testing::Test {
  // The items are set before attach(), which builds the bar from the model at once.
  MenuBarBuilderTest() {
    model.root_.items = {
        menuOf("File", {item("New Tab", control("t")), MenuItem::makeSeparator(), item("Float on Top")}),
        menuOf("Edit", {item("Undo", control("z"))})};
    // The key window floats and nothing can be undone.
    model.validate = [](Menu& menu) {
      for (const std::shared_ptr<MenuItem>& each : menu.items) {
        if (each->title == "Float on Top") each->state = MenuItemState::on;
        // A prefix, so that the item is still found once a test has renamed it "Undo Close Tab".
        if (each->title.starts_with("Undo")) each->enabled = false;
      }
    };
    builder.attach(window);
    window.show();
    // A shortcut with window context fires only in the active window, so the key tests depend on
    // this.
    QApplication::setActiveWindow(&window);
    // EXPECT, as ASSERT returns from the function and cannot be used in a constructor.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
  }

  // The order matters: the builder keeps a reference to the model, and the window, destroyed
  // first, takes its bar's object with it while the builder's list, from which that object is
  // erased, still exists.
  ScriptedMainMenu model;
  MenuBarBuilder builder{model};
  QMainWindow window;
};

TEST_F(MenuBarBuilderTest, EachMenuShowsTheModelsTitlesSeparatorsAndMarksOnceValidatedAsItOpens) {
  QMenu* const file = menuTitled(window, "File");
  ASSERT_NE(file, nullptr);
  // Not opened yet, so validation has not run and "Float on Top" has no mark.
  EXPECT_THAT(shown(*file), ElementsAre(Shown{"New Tab", true, false}, Shown{"---", true, false},
                                        Shown{"Float on Top", true, false}));

  Q_EMIT file->aboutToShow();
  EXPECT_EQ(shown(*file)[2], (Shown{"Float on Top", true, true}));
  EXPECT_EQ(actionTitled(*file, "New Tab")->shortcut(), QKeySequence(Qt::ControlModifier | Qt::Key_T));
  EXPECT_EQ(actionTitled(*file, "New Tab")->shortcutContext(), Qt::WindowShortcut);

  QMenu* const edit = menuTitled(window, "Edit");
  // No `changed` is emitted: opening the menu is enough to carry the new title over.
  model.root_.items[1]->submenu->items[0]->title = "Undo Close Tab";
  Q_EMIT edit->aboutToShow();
  EXPECT_THAT(shown(*edit), ElementsAre(Shown{"Undo Close Tab", false, false}));
}

TEST_F(MenuBarBuilderTest, AChosenItemIsPerformedByTheModelWhoseMarkItKeeps) {
  QMenu* const file = menuTitled(window, "File");
  QAction* const floatOnTop = actionTitled(*file, "Float on Top");
  // Opening runs the validation that turns the item's state on; the trigger below needs that mark
  // to start from.
  Q_EMIT file->aboutToShow();
  Q_EMIT file->aboutToHide();
  // The model leaves the mark on; Qt alone would clear it.
  floatOnTop->trigger();
  EXPECT_THAT(model.performed, ElementsAre("Float on Top"));
  EXPECT_TRUE(floatOnTop->isChecked());
}

// Shown disabled when its menu last opened, the item may be usable now: the
// model validates the key as it is pressed.
TEST_F(MenuBarBuilderTest, AKeyEquivalentReachesTheModelWhateverTheMenuShowedLastTime) {
  QMenu* const edit = menuTitled(window, "Edit");
  Q_EMIT edit->aboutToShow();
  ASSERT_FALSE(actionTitled(*edit, "Undo")->isEnabled());
  // Closing enables the action again; Qt would ignore the shortcut of a disabled one.
  Q_EMIT edit->aboutToHide();

  QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_THAT(model.performed, ElementsAre("Undo"));
}

TEST_F(MenuBarBuilderTest, AHiddenItemIsNotShownAndItsKeyEquivalentStillWorks) {
  model.root_.items[0]->submenu->items.push_back(item("Select Tab 1", control("1")));
  model.root_.items[0]->submenu->items.back()->hidden = true;
  // The added item changes the shape, so the queued call builds a new bar instead of updating the
  // old one.
  model.changed.emit();
  QCoreApplication::processEvents();

  QAction* const hidden = actionTitled(*menuTitled(window, "File"), "Select Tab 1");
  ASSERT_NE(hidden, nullptr);
  EXPECT_FALSE(hidden->isVisible());
  QTest::keyClick(&window, Qt::Key_1, Qt::ControlModifier);
  EXPECT_THAT(model.performed, ElementsAre("Select Tab 1"));

  // Shown again, it is one item with one shortcut, not two.
  model.root_.items[0]->submenu->items.back()->hidden = false;
  // Opening drops the extra action that carried the key on the window. Were it left, two actions
  // would share Ctrl+1, and Qt would trigger neither.
  Q_EMIT menuTitled(window, "File")->aboutToShow();
  Q_EMIT menuTitled(window, "File")->aboutToHide();
  QTest::keyClick(&window, Qt::Key_1, Qt::ControlModifier);
  EXPECT_THAT(model.performed, ElementsAre("Select Tab 1", "Select Tab 1"));
}

TEST_F(MenuBarBuilderTest, AModelChangeGivesTheWindowANewBarAndAnUpdateHookNewItems) {
  model.root_.items.push_back(menuOf("Window", {}));
  model.root_.items.back()->submenu->menuNeedsUpdate = [](Menu& menu) {
    // The count is read before the assignment replaces the list, so the first opening gives "Tab
    // 0" and the second, finding three items, "Tab 3".
    menu.items = {item("Bring All to Front"), MenuItem::makeSeparator(),
                  item("Tab " + std::to_string(menu.items.size()))};
  };
  model.changed.emit();
  // The second signal finds a rebuild pending and queues no other.
  model.changed.emit();
  QCoreApplication::processEvents();

  QMenu* const windows = menuTitled(window, "Window");
  ASSERT_NE(windows, nullptr);
  // The old bar was the window's child too and would be counted here if the rebuild had not
  // deleted it.
  EXPECT_EQ(window.findChildren<QMenuBar*>().size(), 1);
  EXPECT_TRUE(window.menuBar()->isVisible());
  Q_EMIT windows->aboutToShow();
  EXPECT_THAT(shown(*windows), ElementsAre(Shown{"Bring All to Front", true, false}, Shown{"---", true, false},
                                           Shown{"Tab 0", true, false}));
  // The hook makes new items each time, so the actions are replaced, but inside the same QMenu:
  // `windows` stays valid while its actions do not.
  Q_EMIT windows->aboutToShow();
  actionTitled(*windows, "Tab 3")->trigger();
  EXPECT_THAT(model.performed, ElementsAre("Tab 3"));
}

// A check mark or title changed outside a menu's showing: the same bar
// shows it, and an item the model last found disabled keeps its key.
TEST_F(MenuBarBuilderTest, AChangeThatKeepsTheItemsIsShownInTheSameBar) {
  const QMenuBar* const bar = window.menuBar();
  model.root_.items[0]->submenu->items[2]->state = MenuItemState::on;
  model.root_.items[1]->submenu->items[0]->title = "Undo Close Tab";
  // Disabled in the model only: the update enables the actions of closed menus whatever the item
  // says, which lets the key below through.
  model.root_.items[1]->submenu->items[0]->enabled = false;
  model.changed.emit();
  QCoreApplication::processEvents();

  // The item and submenu pointers are the same as before, so the shapes match and no new bar is
  // made.
  EXPECT_EQ(window.menuBar(), bar);
  EXPECT_TRUE(actionTitled(*menuTitled(window, "File"), "Float on Top")->isChecked());
  ASSERT_NE(actionTitled(*menuTitled(window, "Edit"), "Undo Close Tab"), nullptr);
  QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_THAT(model.performed, ElementsAre("Undo Close Tab"));
}

// A change announced while a menu is open (another window becoming key,
// say) leaves its disabled items disabled.
TEST_F(MenuBarBuilderTest, AChangeWhileAMenuIsOpenKeepsItsItemsValidated) {
  QMenu* const edit = menuTitled(window, "Edit");
  // Really opened, as the update tells an open menu by its visibility; an emitted signal alone
  // would leave it counted as closed. popup() returns at once, so the test can go on.
  edit->popup(window.mapToGlobal(QPoint(0, 0)));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(edit));
  ASSERT_FALSE(actionTitled(*edit, "Undo")->isEnabled());

  // The menu is visible, so the update validates it again instead of enabling its items.
  model.changed.emit();
  QCoreApplication::processEvents();

  EXPECT_FALSE(actionTitled(*edit, "Undo")->isEnabled());
  // Hiding sends aboutToHide, which enables the items for their keys.
  edit->hide();
  EXPECT_TRUE(actionTitled(*edit, "Undo")->isEnabled());
}

// Each window's shortcut is its own: with an application-wide one, two
// windows would make every key ambiguous and none would work.
// Alt alone would leave the focus in the bar after every look at the
// shortcut cheatsheet; only its mnemonics use it.
TEST_F(MenuBarBuilderTest, AltPressedAndReleasedAloneLeavesTheBarAlone) {
  // menuWidget() gives null when there is no bar, where menuBar() would make an empty one.
  auto* const bar = qobject_cast<QMenuBar*>(window.menuWidget());
  ASSERT_NE(bar, nullptr);
  QTest::keyPress(&window, Qt::Key_Alt);
  QTest::keyRelease(&window, Qt::Key_Alt);
  QApplication::processEvents();
  EXPECT_EQ(bar->activeAction(), nullptr);
  EXPECT_FALSE(bar->hasFocus());
}

TEST_F(MenuBarBuilderTest, TwoWindowsBarsShareNoShortcut) {
  QMainWindow second;
  builder.attach(second);
  second.show();
  QApplication::setActiveWindow(&second);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&second));

  // Both windows hold Ctrl+T; a single entry shows that only the active one answered.
  QTest::keyClick(&second, Qt::Key_T, Qt::ControlModifier);
  EXPECT_THAT(model.performed, ElementsAre("New Tab"));
}

TEST(MenuBarBuilder, EveryTerminalWindowGetsItsBarOpenOrMadeLater) {
  ScriptedMainMenu model;
  model.root_.items = {menuOf("File", {item("New Window")})};
  // Made before the builder, this frame is found in the list of existing ones; `after` is reached
  // through the created signal.
  auto* const before = new WindowFrame(*new TabPage);
  MenuBarBuilder builder(model);
  auto* const after = new WindowFrame(*new TabPage);

  for (WindowFrame* frame : {before, after}) {
    ASSERT_NE(menuTitled(*frame, "File"), nullptr);
    EXPECT_NE(actionTitled(*menuTitled(*frame, "File"), "New Window"), nullptr);
  }
  // The frames go before the builder and the model, which their bars refer to.
  delete before;
  delete after;
}

// The bar takes its height from the frame, not from the pages.
TEST(MenuBarBuilder, AFrameWithItsBarGivesItsPagesTheSizeAskedFor) {
  ScriptedMainMenu model;
  model.root_.items = {menuOf("File", {item("New Window")})};
  // Comes before the frame, so the bar is already in place when the size is asked for.
  MenuBarBuilder builder(model);
  WindowFrame frame(*new TabPage);
  frame.setContentSize({600, 400});
  frame.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));

  // Measured on the widget as well as through contentSize(), so both must leave the bar's height
  // out.
  EXPECT_EQ(frame.findChild<QStackedWidget*>()->size(), QSize(600, 400));
  EXPECT_EQ(frame.contentSize(), QSize(600, 400));
}

}  // namespace
}  // namespace vorlix::ui
