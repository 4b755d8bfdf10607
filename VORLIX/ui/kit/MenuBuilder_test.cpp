/*
 * Builds Qt menus from one sample model and compares the actions with it. The first test builds
 * without a validator, so what it sees comes from the model alone. The second opens the menus for
 * real to show when the validator is asked, and the third calls the checks handed to the callback
 * without opening anything. In both of these the validator reads a set of refused identifiers by
 * reference, so a test changes the answers by assigning a new set.
 */
#include "ui/kit/MenuBuilder.h"

#include <map>
#include <memory>
#include <set>
#include <string>

#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QMainWindow>

#include <gtest/gtest.h>

namespace {

using vorlix::KeyboardShortcut;
using vorlix::KeyEquivalent;
using vorlix::Menu;
using vorlix::MenuItem;
using vorlix::MenuItemState;

// Initializers run in the order written, so the identifier copies the action name before the last
// one moves it away.
MenuItem item(std::string title, std::string action) {
  return MenuItem{.identifier = action, .title = std::move(title), .action = std::move(action)};
}

std::shared_ptr<MenuItem> shared(MenuItem item) { return MenuItem::make(std::move(item)); }

// File (New Window Shift+Super+K, Find & Replace, Float on Top ✓, Readonly mixed,
// Print disabled, Open Recent ▸ (Notes)), then a bare item.
Menu sampleMenuBar() {
  MenuItem newWindow = item("New Window", "newWindow");
  newWindow.keyEquivalent = KeyboardShortcut{KeyEquivalent("k"), {.shift = true, .command = true}};
  // Names a symbol so that the later check for an empty icon has an item that could have drawn
  // one.
  newWindow.setSymbolImage("macwindow.badge.plus");
  MenuItem floatOnTop = item("Float on Top", "toggleFloat");
  floatOnTop.state = MenuItemState::on;
  MenuItem readonly = item("Read Only", "toggleReadonly");
  readonly.state = MenuItemState::mixed;
  MenuItem print = item("Print", "print");
  print.enabled = false;
  MenuItem recent = item("Open Recent", "recent");
  recent.submenu = std::make_shared<Menu>(Menu{"Open Recent", {shared(item("Notes", "openNotes"))}});
  // Has no identifier, unlike the items made by item(); the callback test therefore finds it by
  // its title.
  MenuItem file{.title = "File"};
  file.submenu = std::make_shared<Menu>(Menu{
      "File", {shared(newWindow), shared(item("Find & Replace", "findReplace")), shared(floatOnTop), shared(readonly),
               shared(print), shared(recent)}});
  return Menu{"", {shared(file), shared(item("Help", "help"))}};
}

// Searches this menu's own actions, not those of its submenus, and gives null when none matches.
// The tests use the result directly, so a wrong identifier would crash them instead of failing an
// expectation.
QAction* actionNamed(const QMenu& menu, const char* identifier) {
  for (QAction* action : menu.actions()) {
    if (action->objectName() == QLatin1String(identifier)) return action;
  }
  return nullptr;
}

TEST(MenuBuilder, TheMenuBarShowsTheModel) {
  QMenuBar bar;
  vorlix::ui::buildMenuBar(sampleMenuBar(), &bar);

  ASSERT_EQ(bar.actions().size(), 2);
  // Asserted before use, since an action without a submenu has a null menu, as the Help item shows
  // below.
  QMenu* file = bar.actions()[0]->menu();
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->title().toStdString(), "File");
  EXPECT_EQ(bar.actions()[1]->text().toStdString(), "Help");
  EXPECT_EQ(bar.actions()[1]->menu(), nullptr);
  EXPECT_EQ(bar.actions()[1]->data().toString().toStdString(), "help");

  struct Expected {
    const char* identifier;
    const char* text;
    const char* shortcut;
    bool enabled;
    bool checkable;
    bool checked;
  };
  // One entry per action of the File menu, in the menu's order. The model's command modifier
  // appears as Meta in Qt's portable shortcut text, and the mixed item is checkable but unchecked.
  const Expected expected[] = {
      {"newWindow", "New Window", "Meta+Shift+K", true, false, false},
      // The ampersand is shown, not taken for a mnemonic.
      {"findReplace", "Find & Replace", "", true, false, false},
      {"toggleFloat", "Float on Top", "", true, true, true},
      {"toggleReadonly", "Read Only", "", true, true, false},
      {"print", "Print", "", false, false, false},
      {"recent", "Open Recent", "", true, false, false},
  };
  // Has to hold before the loop, which reads both lists by the same index.
  ASSERT_EQ(file->actions().size(), std::size(expected));
  for (std::size_t index = 0; index < std::size(expected); ++index) {
    const Expected& want = expected[index];
    const QAction* action = file->actions()[static_cast<qsizetype>(index)];
    SCOPED_TRACE(want.identifier);
    EXPECT_EQ(action->objectName().toStdString(), want.identifier);
    EXPECT_EQ(action->data().toString().toStdString(), want.identifier);
    // Qt derives the icon text from the title with the mnemonic marks removed, so the stored "Find
    // && Replace" reads "Find & Replace" again.
    EXPECT_EQ(action->iconText().toStdString(), want.text);
    EXPECT_EQ(action->shortcut().toString(QKeySequence::PortableText).toStdString(), want.shortcut);
    EXPECT_EQ(action->isEnabled(), want.enabled);
    EXPECT_EQ(action->isCheckable(), want.checkable);
    EXPECT_EQ(action->isChecked(), want.checked);
    EXPECT_TRUE(action->icon().isNull());
  }

  QMenu* recent = actionNamed(*file, "recent")->menu();
  ASSERT_NE(recent, nullptr);
  EXPECT_EQ(recent->title().toStdString(), "Open Recent");
  ASSERT_EQ(recent->actions().size(), 1);
  EXPECT_EQ(recent->actions()[0]->text().toStdString(), "Notes");
}

TEST(MenuBuilder, ItemsAreValidatedEachTimeTheirMenuOpens) {
  std::set<std::string> refused = {"findReplace"};
  // A multiset, so that the count for an identifier tells how often the validator was asked about
  // it.
  std::multiset<std::string> asked;
  const auto validate = [&](const MenuItem& validated) {
    asked.insert(validated.identifier.value_or(""));
    return !refused.contains(validated.identifier.value_or(""));
  };
  QMainWindow window;
  vorlix::ui::buildMenuBar(sampleMenuBar(), window.menuBar(), validate);
  window.show();
  // The menus are popped up at positions taken from the window, so it has to be on screen first.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  QMenu* file = window.menuBar()->actions()[0]->menu();

  // Nothing is asked before the menu opens.
  EXPECT_TRUE(asked.empty());
  // Still enabled although it is in the refused set: building takes the state from the model
  // alone.
  EXPECT_TRUE(actionNamed(*file, "findReplace")->isEnabled());

  // popup returns without waiting for the menu to close, and aboutToShow has been handled by then,
  // so the results can be read on the next line.
  file->popup(window.mapToGlobal(QPoint(0, 0)));
  EXPECT_FALSE(actionNamed(*file, "findReplace")->isEnabled());
  EXPECT_TRUE(actionNamed(*file, "newWindow")->isEnabled());
  // A disabled item stays disabled whatever the validator says.
  EXPECT_FALSE(actionNamed(*file, "print")->isEnabled());
  EXPECT_EQ(asked.count("newWindow"), 1);
  // A submenu is asked when it opens, not its parent.
  EXPECT_EQ(asked.count("openNotes"), 0);
  // The menu has to close first, or the next popup would not count as a new opening.
  file->hide();

  // Swaps the refusals: the second opening has to enable what the first disabled, and the other
  // way round.
  refused = {"newWindow"};
  file->popup(window.mapToGlobal(QPoint(0, 0)));
  EXPECT_TRUE(actionNamed(*file, "findReplace")->isEnabled());
  EXPECT_FALSE(actionNamed(*file, "newWindow")->isEnabled());
  // Two openings, one question each.
  EXPECT_EQ(asked.count("newWindow"), 2);
  file->hide();

  QMenu* recent = actionNamed(*file, "recent")->menu();
  refused = {"openNotes"};
  // Opened directly, without its parent, so the single question about its item comes from this
  // menu's own handler.
  recent->popup(window.mapToGlobal(QPoint(0, 0)));
  EXPECT_EQ(asked.count("openNotes"), 1);
  EXPECT_FALSE(recent->actions()[0]->isEnabled());
  recent->hide();
}

TEST(MenuBuilder, EachActionIsToldWithItsItemAndTheCheckItsMenuRuns) {
  std::set<std::string> refused = {"findReplace"};
  const auto validate = [&](const MenuItem& validated) { return !refused.contains(validated.identifier.value_or("")); };
  std::map<std::string, std::pair<QAction*, vorlix::ui::MenuItemCheck>> told;
  QMenuBar bar;
  vorlix::ui::buildMenuBar(sampleMenuBar(), &bar, validate,
                           [&](QAction& action, const MenuItem& item, const vorlix::ui::MenuItemCheck& check) {
                             // Keeps a copy of the check, to be called after the building is over.
                             // Items without an identifier are filed under their title.
                             told[item.identifier.value_or(item.title)] = {&action, check};
                           });

  // Takes in a top-level menu, a nested item and an item placed straight on the bar, so each path
  // through the builder reports to the callback.
  for (const char* identifier : {"File", "newWindow", "findReplace", "print", "recent", "openNotes", "help"}) {
    ASSERT_TRUE(told.contains(identifier)) << identifier;
  }
  EXPECT_EQ(told["openNotes"].first->text().toStdString(), "Notes");
  EXPECT_EQ(told["help"].first, bar.actions()[1]);
  EXPECT_FALSE(told["findReplace"].second());
  EXPECT_FALSE(told["print"].second()) << "a disabled item stays disabled";
  EXPECT_TRUE(told["newWindow"].second());
  // The stored check holds a copy of the validator, but that copy still refers to this set, so
  // emptying it changes the next answer.
  refused = {};
  EXPECT_TRUE(told["findReplace"].second()) << "the check asks the validator each time";
}

}  // namespace
