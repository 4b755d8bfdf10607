/*
 * Runs a small menu, real parsed configurations and a manager together, and checks both the
 * shortcut an action shows and the one it answers to. Each test builds the menu first and then
 * syncs, because only actions already added can receive a binding. Key presses go through
 * performMenuShortcut(), whose result tells whether the key was used.
 */
#include "ui/surface/MenuShortcutActions.h"

#include <memory>
#include <set>
#include <string>

#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtTest/QSignalSpy>
#include <QtWidgets/QMenu>

#include <gtest/gtest.h>

#include "bridge/testing/CoreForTests.h"

namespace {

using vorlix::Config;
using vorlix::KeyboardShortcut;
using vorlix::KeyEquivalent;
using vorlix::Menu;
using vorlix::MenuItem;
using vorlix::testing::LoadedConfig;

MenuItem item(std::string identifier, std::string action) {
  return MenuItem{.identifier = identifier, .title = identifier, .action = std::move(action)};
}

// New Tab (new_tab), Zoom (toggle_split_zoom, shown with Super+Z by the model)
// and About (no action).
Menu sampleMenu() {
  MenuItem zoom = item("zoom", "toggle_split_zoom");
  zoom.keyEquivalent = KeyboardShortcut{KeyEquivalent("z"), {.command = true}};
  return Menu{"Window", {MenuItem::make(item("newTab", "new_tab")), MenuItem::make(zoom),
                         MenuItem::make({.identifier = "about", .title = "About"})}};
}

// Relies on the built action having the item's identifier as its object name; gives null when none
// matches.
QAction* actionNamed(const QMenu& menu, const char* identifier) {
  for (QAction* action : menu.actions()) {
    if (action->objectName() == QLatin1String(identifier)) return action;
  }
  return nullptr;
}

// PortableText keeps the key names independent of the language and platform, so they can be
// compared with fixed strings.
std::string shortcutOf(const QAction* action) {
  return action->shortcut().toString(QKeySequence::PortableText).toStdString();
}

bool press(vorlix::MenuShortcutManager& manager, Qt::Key key, Qt::KeyboardModifiers modifiers) {
  const QKeyEvent event(QEvent::ShortcutOverride, key, modifiers);
  return vorlix::ui::performMenuShortcut(manager, event);
}

class MenuShortcutActionsTest : public ::testing::Test {
 protected:
  void build() {
    // The check reads the refused set each time it runs, so a test can change its answer after the
    // menu is built. It dereferences the identifier, so each item it is given needs one.
    vorlix::ui::buildMenu(
        sampleMenu(), menu.get(), [this](const MenuItem& validated) { return !refused.contains(*validated.identifier); },
        shortcuts.adder());
  }

  std::set<std::string> refused;
  vorlix::MenuShortcutManager manager;
  vorlix::ui::MenuShortcutActions shortcuts{manager};
  // Declared last and so destroyed first: the actions and their items go while the shortcuts and
  // the manager still exist.
  std::unique_ptr<QMenu> menu = std::make_unique<QMenu>();
};

TEST_F(MenuShortcutActionsTest, AnActionsShortcutFollowsTheBindingsOfEachConfiguration) {
  build();
  // The clear line drops the bindings set before it, so only those listed here count.
  const LoadedConfig first("keybind = clear\nkeybind = super+shift+t=new_tab\n");
  shortcuts.sync(first.config());
  EXPECT_EQ(shortcutOf(actionNamed(*menu, "newTab")), "Meta+Shift+T");
  // The model gave Zoom Super+Z, but this configuration does not bind its action, so sync() wiped
  // the shortcut.
  EXPECT_EQ(shortcutOf(actionNamed(*menu, "zoom")), "") << "an action without a binding shows none";
  EXPECT_EQ(shortcutOf(actionNamed(*menu, "about")), "");

  const LoadedConfig second("keybind = clear\nkeybind = ctrl+alt+n=new_tab\nkeybind = super+enter=toggle_split_zoom\n");
  shortcuts.sync(second.config());
  EXPECT_EQ(shortcutOf(actionNamed(*menu, "newTab")), "Ctrl+Alt+N");
  EXPECT_EQ(shortcutOf(actionNamed(*menu, "zoom")), "Meta+Return");

  QSignalSpy triggered(actionNamed(*menu, "newTab"), &QAction::triggered);
  // Super+Shift+T belonged to the first configuration; the second sync has to remove it from the
  // manager and not just from the menu's display.
  EXPECT_FALSE(press(manager, Qt::Key_T, Qt::MetaModifier | Qt::ShiftModifier)) << "the old binding is gone";
  EXPECT_TRUE(press(manager, Qt::Key_N, Qt::ControlModifier | Qt::AltModifier));
  EXPECT_EQ(triggered.count(), 1);
  QSignalSpy zoomed(actionNamed(*menu, "zoom"), &QAction::triggered);
  EXPECT_TRUE(press(manager, Qt::Key_Enter, Qt::MetaModifier)) << "the keypad's enter is return";
  EXPECT_EQ(zoomed.count(), 1);
}

TEST_F(MenuShortcutActionsTest, AnActionItsMenuRefusesLetsTheKeyGoOn) {
  build();
  const LoadedConfig loaded("keybind = clear\nkeybind = super+shift+t=new_tab\n");
  shortcuts.sync(loaded.config());
  QAction* newTab = actionNamed(*menu, "newTab");
  QSignalSpy triggered(newTab, &QAction::triggered);

  // Changed after the sync on purpose: the refusal has to be noticed at the key press, with no
  // rebuild and no new sync.
  refused = {"newTab"};
  EXPECT_FALSE(press(manager, Qt::Key_T, Qt::MetaModifier | Qt::ShiftModifier));
  EXPECT_FALSE(newTab->isEnabled()) << "the key ran the menu's check";
  refused = {};
  // The refused press left the action disabled. The check runs again, enables it and only then
  // lets it trigger.
  EXPECT_TRUE(press(manager, Qt::Key_T, Qt::MetaModifier | Qt::ShiftModifier));
  EXPECT_EQ(triggered.count(), 1);
}

// Two ways for an action to drop out: taken off the menu while the object lives on, and the whole
// menu destroyed.
TEST_F(MenuShortcutActionsTest, ActionsThatAreGoneOrInNoMenuAreNotPerformed) {
  build();
  const LoadedConfig loaded("keybind = clear\nkeybind = super+shift+t=new_tab\n");
  shortcuts.sync(loaded.config());
  QAction* newTab = actionNamed(*menu, "newTab");
  QSignalSpy triggered(newTab, &QAction::triggered);
  // removeAction() does not delete the action, so what stops the key here is that no widget holds
  // it any more.
  menu->removeAction(newTab);
  EXPECT_FALSE(press(manager, Qt::Key_T, Qt::MetaModifier | Qt::ShiftModifier));
  EXPECT_EQ(triggered.count(), 0);

  menu.reset();
  EXPECT_FALSE(press(manager, Qt::Key_T, Qt::MetaModifier | Qt::ShiftModifier));
  // Another sync with the same binding must cope with the items left in the list and must not
  // bring the shortcut back.
  shortcuts.sync(loaded.config());
  EXPECT_FALSE(press(manager, Qt::Key_T, Qt::MetaModifier | Qt::ShiftModifier));
}

}  // namespace
