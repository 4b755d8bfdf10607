/*
 * Builds a tab menu from a small hand-made model, checks the order and kind of its entries, then
 * picks a colour and waits for the menu to be freed.
 */
#include "ui/terminal/windows/TabMenu.h"

#include <QtTest/QTest>
#include <QtCore/QPointer>
#include <QtWidgets/QMenu>
#include <QtWidgets/QWidgetAction>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "terminal/windows/TabContextMenu.h"
#include "ui/terminal/windows/TabColorMenuView.h"

namespace vorlix::ui {
namespace {

TEST(TabMenu, ShowsThePaletteItemAsThePaletteInItsPlace) {
  auto model = std::make_shared<Menu>();
  model->add({.title = "Rename Tab...", .action = "renameTabFromContextMenu:"});
  // The identifier alone marks the palette's item; it stands between two others to show that the
  // swap keeps the place.
  model->add({.identifier = std::string(TabContextMenu::paletteIdentifier)});
  model->add({.title = "After", .action = "after:"});
  QMenu* const menu = makeTabMenu(model, nullptr);
  const QList<QAction*> actions = menu->actions();
  ASSERT_EQ(actions.size(), 3);
  EXPECT_EQ(actions[0]->text().toStdString(), "Rename Tab...");
  EXPECT_EQ(actions[2]->text().toStdString(), "After");
  auto* const palette = qobject_cast<QWidgetAction*>(actions[1]);
  ASSERT_NE(palette, nullptr);
  EXPECT_EQ(palette->objectName().toStdString(), TabContextMenu::paletteIdentifier);
  auto* const view = dynamic_cast<TabColorMenuView*>(palette->defaultWidget());
  ASSERT_NE(view, nullptr);
  // The item carries no represented object, so there is no tab to take a colour from.
  EXPECT_EQ(view->currentSelection(), TerminalTabColor::none);

  // A swatch chosen closes the menu, which then goes.
  const QPointer<QMenu> open(menu);
  menu->popup(QPoint(0, 0));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
  view->swatches()[4]->click();
  EXPECT_EQ(view->currentSelection(), TerminalTabColor::red);
  // Closing only schedules the deletion, which is why the view could still be read above; the wait
  // runs the events that carry it out.
  EXPECT_TRUE(QTest::qWaitFor([&open] { return open == nullptr; }));
}

}  // namespace
}  // namespace vorlix::ui
