#include "ui/terminal/search/SurfaceSearchHistoryMenu.h"

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QMenu>

#include "base/Defaults.h"
#include "base/testing/ManualMainQueue.h"
#include "base/testing/TemporaryFolder.h"
#include "terminal/search/SearchHistoryStore.h"

namespace vorlix::ui {
namespace {

QStringList titles(const QMenu& menu) {
  QStringList out;
  for (const QAction* action : menu.actions()) out.push_back(action->isSeparator() ? QStringLiteral("-") : action->text());
  return out;
}

class HistoryMenu : public ::testing::Test {
 protected:
  void SetUp() override { SearchHistory::install(&history); }
  void TearDown() override { SearchHistory::install(nullptr); }

  SurfaceSearchHistoryMenu& make() {
    menu = new SurfaceSearchHistoryMenu([this](const std::string& query) { picked.push_back(query); }, &bar);
    bar.show();
    return *menu;
  }

  testing::ManualMainQueue queue;
  testing::TemporaryFolder folder;
  Defaults defaults{folder.path(), queue};
  SearchHistoryStore history{defaults};
  QWidget bar;
  SurfaceSearchHistoryMenu* menu = nullptr;
  std::vector<std::string> picked;
};

TEST_F(HistoryMenu, ListsTheFifteenNewestThenClearHistory) {
  for (int i = 1; i <= 20; ++i) history.record("query " + std::to_string(i));
  make();
  EXPECT_TRUE(menu->isVisible());
  EXPECT_EQ(menu->toolTip(), QStringLiteral("Recent searches"));
  const QStringList items = titles(*menu->menu());
  ASSERT_EQ(items.size(), 15 + 2);
  EXPECT_EQ(items.front(), QStringLiteral("query 20"));
  EXPECT_EQ(items[14], QStringLiteral("query 6"));
  EXPECT_EQ(items[15], QStringLiteral("-"));
  EXPECT_EQ(items.back(), QStringLiteral("Clear History"));

  menu->menu()->actions()[1]->trigger();
  EXPECT_THAT(picked, ::testing::ElementsAre("query 19"));
  EXPECT_EQ(history.entries().front(), "query 20") << "a pick records nothing";
}

TEST_F(HistoryMenu, HiddenWithoutQueriesAndAtOnceAfterClearHistory) {
  make();
  EXPECT_FALSE(menu->isVisible()) << "an empty history";

  history.record("word");
  bar.hide();
  bar.show();
  EXPECT_TRUE(menu->isVisible()) << "the list is taken again as the bar comes on screen";
  EXPECT_THAT(menu->entries(), ::testing::ElementsAre("word"));

  menu->menu()->actions().back()->trigger();
  EXPECT_FALSE(menu->isVisible());
  EXPECT_TRUE(history.entries().empty());
  EXPECT_FALSE(defaults.object(SearchHistoryStore::defaultsKey).has_value());
  QCoreApplication::processEvents();
  EXPECT_EQ(titles(*menu->menu()), QStringList({QStringLiteral("-"), QStringLiteral("Clear History")}));
}

TEST_F(HistoryMenu, AQueryRecordedWhileOnScreenWaitsForTheNextShowing) {
  history.record("first");
  make();
  history.record("second");
  EXPECT_THAT(menu->entries(), ::testing::ElementsAre("first"));
}

}  // namespace
}  // namespace vorlix::ui
