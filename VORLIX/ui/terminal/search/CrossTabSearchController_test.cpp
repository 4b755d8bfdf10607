/*
 * Drives the search window through show and its widgets, as a user would, and checks both the
 * widgets and the model. The fixture replaces the model's snapshot, queue and history with its
 * own, so the text searched is known and nothing is read from real panes. Searches finish later on
 * the main queue, so the tests wait for a visible sign that one has begun before they wait for its
 * end. Each test opens its own window, and TearDown closes it before the fixture's members go.
 */
#include "ui/terminal/search/CrossTabSearchController.h"

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolButton>

#include "base/Defaults.h"
#include "base/testing/TemporaryFolder.h"
#include "terminal/search/SearchHistoryStore.h"
#include "ui/kit/KitColors.h"
#include "ui/kit/QtMainQueue.h"
#include "ui/terminal/search/CrossTabSearchView.h"

namespace vorlix::ui {
namespace {

// An upper limit only: qWaitFor returns as soon as its condition holds.
constexpr int wait_ms = 5000;

struct FakePane {
  std::string window;
  std::string title;
  std::string text;
};

// The search window over fake panes, its matching on the worker pool.
class SearchWindow : public ::testing::Test {
 protected:
  // The function runs once for every window opened afterwards, so a reopened window gets a new
  // model over the same panes and history. It captures the fixture, and TearDown therefore takes
  // it out again.
  void SetUp() override {
    CrossTabSearchController::useModelServices([this] {
      CrossTabSearchModel::Services services = CrossTabSearchModel::liveServices();
      // Counts the snapshots taken, by which the tests tell how many searches ran.
      services.snapshot = [this] {
        ++snapshots;
        SurfaceSnapshot snapshot;
        for (const FakePane& pane : panes) snapshot.inputs.push_back({UUID(), pane.window, pane.title, pane.text});
        return snapshot;
      };
      // The model gets plain pointers to these members, so it must be gone before they are
      // destroyed.
      services.queue = &queue;
      services.history = &history;
      return services;
    });
  }
  // The close only queues the controller's release; processEvents runs it, so the model is let go
  // while the queue and history still exist.
  void TearDown() override {
    if (const auto open = CrossTabSearchController::current()) open->window().close();
    QCoreApplication::processEvents();
    CrossTabSearchController::useModelServices(nullptr);
  }

  // This and model() need an open window, since current() is dereferenced unchecked.
  static CrossTabSearchView& view() { return CrossTabSearchController::current()->view(); }
  static CrossTabSearchModel& model() { return CrossTabSearchController::current()->model(); }
  // Also true when no search has begun, so a test whose search starts later must first wait for
  // the snapshot count or the history to change.
  static bool searched() {
    return QTest::qWaitFor([] { return !model().isSearching.get(); }, wait_ms);
  }
  // Joins each row's header and its matching line, such as "Build · make L1 needle one".
  static std::vector<std::string> listed() {
    std::vector<std::string> rows;
    for (int row = 0; row < view().resultList().count(); ++row) {
      rows.push_back(view().rowHeader(row).toStdString() + " " + view().resultList().item(row)->text().toStdString());
    }
    return rows;
  }

  // The order matters: defaults needs the folder and the queue, and history needs defaults. They
  // are destroyed in reverse.
  QtMainQueue queue;
  testing::TemporaryFolder folder;
  Defaults defaults{folder.path(), queue};
  SearchHistoryStore history{defaults};
  std::vector<FakePane> panes = {{"Build", "make", "needle one\nhay\n"}, {"Logs", "", "hay\nneedle two\n"}};
  int snapshots = 0;
};

TEST_F(SearchWindow, OpensOnceTitledAndSizedWithTheFieldFocused) {
  CrossTabSearchController::show(std::nullopt);
  const std::shared_ptr<CrossTabSearchController> first = CrossTabSearchController::current();
  ASSERT_NE(first, nullptr);
  QWidget& window = first->window();
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Search All Tabs"));
  EXPECT_EQ(window.size(), QSize(720, 480));
  const Qt::WindowFlags flags = window.windowFlags();
  EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint) && flags.testFlag(Qt::WindowMinimizeButtonHint) &&
              flags.testFlag(Qt::WindowMaximizeButtonHint));
  // Focus arrives only once the window system has activated the window, so it is waited for.
  EXPECT_TRUE(QTest::qWaitFor([] { return view().field().hasFocus(); }, wait_ms));
  EXPECT_EQ(view().field().placeholderText(), QStringLiteral("Search query"));
  EXPECT_EQ(view().regexToggle().toolTip(), QStringLiteral("Treat as a regular expression"));
  EXPECT_EQ(view().caseToggle().toolTip(), QStringLiteral("Case sensitive"));
  EXPECT_EQ(view().emptyText().text(), QStringLiteral("Type a query and hit Return."));
  EXPECT_FALSE(view().errorLine().isVisible());
  EXPECT_FALSE(view().recentMenu().isVisible()) << "no history yet";

  CrossTabSearchController::show(std::nullopt);
  EXPECT_EQ(CrossTabSearchController::current(), first);
}

TEST_F(SearchWindow, TheFirstShowTakesTheQueryAndTheSecondSearchesWhileNoneOnlyRaises) {
  CrossTabSearchController::show("needle");
  EXPECT_EQ(view().field().text(), QStringLiteral("needle"));
  EXPECT_EQ(snapshots, 0) << "a new window does not search";
  EXPECT_TRUE(history.entries().empty());

  // The text is the same as before, so this search comes from show itself and not from a change of
  // the query.
  CrossTabSearchController::show("needle");
  ASSERT_TRUE(searched());
  EXPECT_THAT(listed(), ::testing::ElementsAre("Build \u00B7 make L1 needle one", "Logs L2 needle two"))
      << "a pane without title shows no middle dot";
  EXPECT_EQ(view().matchCount().text(), QStringLiteral("2 matches"));

  CrossTabSearchController::show(std::nullopt);
  // An empty query counts as none: it neither clears the field nor searches.
  CrossTabSearchController::show("");
  EXPECT_EQ(snapshots, 1);
  EXPECT_EQ(view().field().text(), QStringLiteral("needle"));
  EXPECT_EQ(view().resultList().count(), 2);
}

TEST_F(SearchWindow, ReturnInTheFieldSearchesOnceAndTheCountAgrees) {
  CrossTabSearchController::show(std::nullopt);
  ASSERT_TRUE(QTest::qWaitFor([] { return view().field().hasFocus(); }, wait_ms));
  // Key presses go through textEdited like real typing; setText would not reach the model.
  QTest::keyClicks(&view().field(), QStringLiteral("one"));
  QTest::keyClick(&view().field(), Qt::Key_Return);
  // The button's shortcut clicks it a moment later.
  ASSERT_TRUE(QTest::qWaitFor([this] { return snapshots > 0; }, wait_ms));
  ASSERT_TRUE(searched());
  // Leaves time for a second search, had the field answered Return as well as the button, to show
  // in the count.
  QTest::qWait(200);
  EXPECT_EQ(snapshots, 1) << "one press, one search";
  EXPECT_EQ(view().matchCount().text(), QStringLiteral("1 match"));
  EXPECT_TRUE(view().resultList().isVisible());

  // Typed after the text already there, so the query is now "onexyz", which no pane holds.
  QTest::keyClicks(&view().field(), QStringLiteral("xyz"));
  QTest::keyClick(&view().field(), Qt::Key_Return);
  ASSERT_TRUE(QTest::qWaitFor([this] { return snapshots > 1; }, wait_ms));
  ASSERT_TRUE(searched());
  EXPECT_EQ(view().matchCount().text(), QStringLiteral("0 matches"));
  EXPECT_TRUE(view().emptyBlock().isVisible());
  EXPECT_EQ(view().emptyText().text(), QStringLiteral("No matches across open tabs."));
}

TEST_F(SearchWindow, AnInvalidExpressionShowsTheRedLine) {
  // The show fills the field without searching, so the expression is first tried by the button,
  // after the toggle is on.
  CrossTabSearchController::show("(");
  view().regexToggle().click();
  EXPECT_TRUE(model().useRegex.get());
  view().searchButton().click();
  // Nothing is waited for: the error must be there when the click returns.
  EXPECT_TRUE(view().errorLine().isVisible());
  EXPECT_EQ(view().errorLine().text(), QStringLiteral("Invalid regular expression: missing closing parenthesis at offset 1"));
  EXPECT_EQ(view().errorLine().palette().color(QPalette::WindowText), DesignColor::danger());
}

TEST_F(SearchWindow, ADoubleClickedRowIsRevealedAndAGonePaneSaysSo) {
  CrossTabSearchController::show("needle");
  view().searchButton().click();
  ASSERT_TRUE(searched());
  QListWidget& list = view().resultList();
  // The item's rectangle is in the viewport's coordinates, so the mouse events are sent to the
  // viewport and not to the list.
  const QRect row = list.visualItemRect(list.item(1));
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, row.center());
  EXPECT_EQ(model().errorMessage.get(), std::nullopt) << "a click only selects";
  EXPECT_EQ(list.currentRow(), 1);
  QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, row.center());
  // The fake panes belong to no window.
  EXPECT_EQ(model().errorMessage.get(), CrossTabSearchModel::closedPaneMessage);
  EXPECT_TRUE(view().errorLine().isVisible());
  EXPECT_EQ(list.count(), 2) << "the results stay";
}

TEST_F(SearchWindow, ClosingAndReopeningStartsAfresh) {
  CrossTabSearchController::show("needle");
  // Changes the query, both toggles and the results, so that each has something to lose when the
  // window closes.
  view().caseToggle().click();
  view().regexToggle().click();
  view().searchButton().click();
  ASSERT_TRUE(searched());
  ASSERT_EQ(view().resultList().count(), 2);
  // Held weakly, or the test itself would keep the controller alive and expired() could not become
  // true.
  const std::weak_ptr<CrossTabSearchController> closed = CrossTabSearchController::current();
  closed.lock()->window().close();
  // The controller is out of reach as soon as close returns, but is destroyed only when the queued
  // release runs in processEvents.
  EXPECT_EQ(CrossTabSearchController::current(), nullptr);
  QCoreApplication::processEvents();
  EXPECT_TRUE(closed.expired()) << "the window's close lets its controller go";

  CrossTabSearchController::show(std::nullopt);
  EXPECT_EQ(view().resultList().count(), 0);
  EXPECT_FALSE(view().regexToggle().isChecked());
  EXPECT_FALSE(view().caseToggle().isChecked());
  EXPECT_EQ(view().field().text(), QString());
  EXPECT_THAT(model().history.get(), ::testing::ElementsAre("needle")) << "the history is read afresh";
}

TEST_F(SearchWindow, TheRecentMenuListsFifteenAndAChoiceSearchesAndMovesToTheTop) {
  // Recorded oldest first and listed newest first, so "needle one" leads, followed by "needle 50",
  // "needle 49" and "needle 48".
  for (int i = 1; i <= 50; ++i) history.record("needle " + std::to_string(i));
  history.record("needle one");
  CrossTabSearchController::show(std::nullopt);
  QToolButton& recent = view().recentMenu();
  ASSERT_TRUE(recent.isVisible());
  EXPECT_EQ(recent.text(), QStringLiteral("Recent"));
  const QList<QAction*> items = recent.menu()->actions();
  // Fifteen queries, the separator and "Clear History".
  ASSERT_EQ(items.size(), 15 + 2);
  EXPECT_EQ(items[0]->text(), QStringLiteral("needle one"));
  EXPECT_EQ(items[1]->text(), QStringLiteral("needle 50"));

  items[3]->trigger();  // "needle 48"
  // The chosen item acts on a later turn. Waiting for the history first keeps searched() from
  // succeeding before the search has begun.
  ASSERT_TRUE(QTest::qWaitFor([] { return model().history.get().front() == "needle 48"; }, wait_ms));
  ASSERT_TRUE(searched());
  EXPECT_EQ(view().field().text(), QStringLiteral("needle 48"));
  EXPECT_EQ(snapshots, 1);
  // The menu has been rebuilt and the actions in `items` deleted, so the first one is asked for
  // anew.
  EXPECT_EQ(recent.menu()->actions()[0]->text(), QStringLiteral("needle 48"));

  // The last action is "Clear History": the button hides within the trigger, while the history
  // itself is emptied on a later turn.
  recent.menu()->actions().back()->trigger();
  EXPECT_FALSE(recent.isVisible()) << "gone at once";
  ASSERT_TRUE(QTest::qWaitFor([] { return model().history.get().empty(); }, wait_ms));
  EXPECT_TRUE(history.entries().empty());
  EXPECT_FALSE(recent.isVisible());
}

}  // namespace
}  // namespace vorlix::ui
