/*
 * Drives the close-tabs sheet and the close-tabs menu bar as live widgets, with recording closures
 * in place of an owner. The sheet test follows one sheet from its first showing, through the
 * delayed loading of its rows, to Return and then Escape. The menu test triggers what is enabled
 * and checks which closures ran, in order. The closures capture locals by reference, so those are
 * declared before the widget that holds them.
 */
#include "ui/terminal/sidebar/CloseTabsPickerSheet.h"

#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>

#include "ui/terminal/sidebar/CloseTabsMenuBar.h"

namespace vorlix::ui {
namespace {

constexpr int sheet_wait_ms = 5000;

TEST(CloseTabsPickerSheet, ALongTitleKeepsItsStartAndEndAndReturnClosesOnlyWhenEnabled) {
  const QString start = QStringLiteral("StartOfTheTitle");
  const QString end = QStringLiteral("EndOfTheTitle");
  const QString longTitle = start + QString(200, QLatin1Char('x')) + end;
  std::vector<std::set<WindowId>> closed;
  int cancels = 0;
  CloseTabsPickerSheet sheet({.loadRows =
                                  [&] {
                                    return std::vector<CloseTabsPickerRow>{
                                        {.id = WindowId{1}, .title = longTitle.toStdString(), .agentActive = true},
                                        {.id = WindowId{2}, .title = "short", .agentActive = false}};
                                  },
                              .scopedToProject = false,
                              .onCancel = [&] { ++cancels; },
                              .onClose = [&](const std::set<WindowId>& ids) { closed.push_back(ids); }});
  sheet.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
  EXPECT_EQ(sheet.width(), CloseTabsPickerSheet::sheetWidth);
  EXPECT_FALSE(sheet.closeButton()->isEnabled());
  // The rows arrive in a later turn of the event loop, so the wait spins it; indexing the titles
  // before both exist would be out of range.
  ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.rowTitles().size() == 2; }, sheet_wait_ms));

  const QString shown = sheet.rowTitles()[0]->shownText();
  // The full title has 15 + 200 + 13 = 228 characters. How many fit depends on the font, so only
  // five at each end are checked.
  EXPECT_LT(shown.size(), longTitle.size());
  EXPECT_TRUE(shown.startsWith(start.left(5))) << shown.toStdString();
  EXPECT_TRUE(shown.endsWith(end.right(5))) << shown.toStdString();
  EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
  EXPECT_EQ(sheet.rowTitles()[1]->shownText(), QStringLiteral("short"));

  // The test has ticked no row, so Return has nothing to close.
  QTest::keyClick(&sheet, Qt::Key_Return);
  EXPECT_TRUE(closed.empty());
  QTest::keyClick(&sheet, Qt::Key_Escape);
  EXPECT_EQ(cancels, 1);
  // This onCancel only counts, so the sheet must still be up.
  EXPECT_TRUE(sheet.isVisible());
}

TEST(CloseTabsMenuBar, TheMenuCallsTheChosenItemsClosure) {
  std::vector<std::string> calls;
  CloseTabsMenuBar bar({.count = 3, .inactiveCount = 0, .scopedToProject = true},
                       {.onCloseInactive = [&] { calls.emplace_back("inactive"); },
                        .onCloseAll = [&] { calls.emplace_back("all"); },
                        .onChooseClose = [&] { calls.emplace_back("choose"); }});
  const QList<QAction*> actions = bar.closeMenu()->actions();
  ASSERT_EQ(actions.size(), 4);
  EXPECT_EQ(actions[1]->text(), QStringLiteral("Close All Project Tabs (3)"));
  EXPECT_FALSE(actions[0]->isEnabled());
  EXPECT_TRUE(actions[2]->isSeparator());
  // With no inactive tabs the first action is disabled, which leaves the second and the fourth to
  // trigger.
  for (QAction* const action : actions) {
    if (action->isEnabled() && !action->isSeparator()) action->trigger();
  }
  EXPECT_EQ(calls, (std::vector<std::string>{"all", "choose"}));
  EXPECT_EQ(bar.toolTip(), QStringLiteral("Close tabs tagged with the current project — pick the variant from the menu."));
}

}  // namespace
}  // namespace vorlix::ui
