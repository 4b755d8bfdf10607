/*
 * Builds the context menu of a live pane and checks it twice: as QActions with their states, and
 * as the open menu that openContextMenuItems reads back. The items come from contextMenuItems, so
 * these tests also pin the pane's own choice and order of items.
 */
#include "ui/surface/SurfaceContextMenu.h"

#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include "base/testing/TemporaryFolder.h"
#include "bridge/App.h"
#include "bridge/SurfaceViewModel.h"
#include "bridge/testing/CoreForTests.h"
#include "ui/kit/QtMainQueue.h"

namespace {

using vorlix::SurfaceViewModel;

// What a menu item is expected to look like; separators are checked by their index instead.
struct Shown {
  QString title;
  bool enabled;
  bool checked;
};

// A pane whose program sleeps, and its menu as the view would build it.
class SurfaceContextMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app = vorlix::testing::makeApp(folder, "");
    vorlix::SurfaceConfiguration configuration;
    // A program that prints nothing and outlasts the test keeps the pane alive and unchanging.
    configuration.command = "sleep 1000";
    pane = SurfaceViewModel::create(*app, configuration);
    ASSERT_NE(pane->surface(), nullptr);
  }

  void TearDown() override {
    // The pane is released before the posted work runs, while the app and the queue are still
    // there.
    pane.reset();
    queue.runPosted();
  }

  const QAction* actionTitled(const QMenu& menu, const QString& title) const {
    for (const QAction* action : menu.actions()) {
      if (action->text() == title) return action;
    }
    // Records the failure and still returns an action, so that callers can dereference the result;
    // this needs a menu that isn't empty.
    ADD_FAILURE() << "no item " << title.toStdString();
    return menu.actions().front();
  }

  vorlix::testing::TemporaryFolder folder;
  vorlix::ui::QtMainQueue queue;
  std::shared_ptr<vorlix::App> app;
  std::shared_ptr<SurfaceViewModel> pane;
  QWidget parent;
};

TEST_F(SurfaceContextMenuTest, ShowsTheItemsInOrderWithTheirStatesAndSeparators) {
  // Set before the menu is built, because the items' states are taken at that moment; it is why
  // "Terminal Read-only" is expected checked.
  pane->readonly.set(true);
  QMenu* const menu = vorlix::ui::makeSurfaceContextMenu(pane, vorlix::contextMenuItems(*pane), &parent);
  const QList<QAction*> actions = menu->actions();
  // Counts separators too, unlike the 15 items which the other test reads back. Index 4 is a
  // separator, right after the first group of four.
  ASSERT_EQ(actions.size(), 19);
  EXPECT_EQ(actions[0]->text(), QStringLiteral("Paste"));
  EXPECT_TRUE(actions[4]->isSeparator());
  const Shown expected[] = {
      {QStringLiteral("Paste"), true, false},
      {QStringLiteral("Insert File Path(s)…"), false, false},
      {QStringLiteral("Export Scrollback…"), false, false},
      {QStringLiteral("Split Right"), true, false},
      {QStringLiteral("Terminal Read-only"), true, true},
      {QStringLiteral("Change Tab Title..."), false, false},
      {QStringLiteral("Change Terminal Title..."), true, false},
  };
  for (const Shown& item : expected) {
    SCOPED_TRACE(item.title.toStdString());
    const QAction* const action = actionTitled(*menu, item.title);
    EXPECT_EQ(action->isEnabled(), item.enabled);
    EXPECT_EQ(action->isChecked(), item.checked);
  }
}

TEST_F(SurfaceContextMenuTest, AChosenItemSendsItsActionToThePaneAndTheOpenMenuIsReadBack) {
  int opened = 0;
  // Stands in for the real handler and counts its calls, so no editor is started.
  pane->actionHandlers.add("openInEditor:", [&opened](SurfaceViewModel&) { ++opened; });
  QMenu* const menu = vorlix::ui::makeSurfaceContextMenu(pane, vorlix::contextMenuItems(*pane), &parent);
  // Building a menu doesn't make it the open one; only popUpContextMenu does.
  EXPECT_TRUE(vorlix::ui::openContextMenuItems().empty());
  vorlix::ui::popUpContextMenu(menu, QPoint(10, 10));
  ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, 5000));
  const std::vector<vorlix::ui::ShownMenuItem> shown = vorlix::ui::openContextMenuItems();
  ASSERT_EQ(shown.size(), 15u);
  EXPECT_EQ(shown[0], (vorlix::ui::ShownMenuItem{"Paste", true}));
  EXPECT_EQ(shown[3], (vorlix::ui::ShownMenuItem{"Open in Editor", true}));

  // trigger() runs the connected handler before it returns, so the count can be checked at once.
  // The cast is needed because the lookup returns const actions.
  const_cast<QAction*>(actionTitled(*menu, QStringLiteral("Open in Editor")))->trigger();
  EXPECT_EQ(opened, 1);
  menu->close();
  // Empty right after close(), since the entry is cleared when the menu hides and doesn't wait for
  // its deletion.
  EXPECT_TRUE(vorlix::ui::openContextMenuItems().empty());
}

}  // namespace
