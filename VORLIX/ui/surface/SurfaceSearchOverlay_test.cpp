/*
 * Drives a real search bar through synthetic keys, clicks and drags, and checks what comes out:
 * the bar's geometry, the shared search state, the action names the pane's model reports and the
 * count of close requests. The fixture builds the app, the shell pane and the host widget, and
 * each test calls open() itself, so a needle or a history button can be put in place before the
 * bar is constructed. Focus changes and the corner animation need the event loop, so those checks
 * wait with a timeout instead of reading the state at once.
 */
#include "ui/surface/SurfaceSearchOverlay.h"

#include <functional>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QtCore/QElapsedTimer>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolButton>

#include "base/NotificationCenter.h"
#include "base/testing/TemporaryFolder.h"
#include "bridge/ActionNames.h"
#include "bridge/App.h"
#include "bridge/SurfaceViewModel.h"
#include "bridge/testing/CoreForTests.h"
#include "ui/kit/QtMainQueue.h"

namespace {

using ::testing::ElementsAre;
using vorlix::SearchCorner;
using vorlix::SearchState;
using vorlix::SurfaceViewModel;
using vorlix::ui::SurfaceSearchOverlay;

constexpr int wait_ms = 5000;

// A find bar over a pane 600 × 400 whose surface runs a shell.
class FindBar : public ::testing::Test {
 protected:
  void SetUp() override {
    app = vorlix::testing::makeApp(folder, "");
    model = vorlix::testing::makeShellPane(*app);
    ASSERT_NE(model->surface(), nullptr);
    model->setSearchState(search);
    performed = model->bindingActionPerformed.connect([this](const std::string& action) { actions.push_back(action); });
    pane.resize(600, 400);
    pane.show();
    pane.activateWindow();
  }
  void TearDown() override {
    // The bar was given a share of the model, so it has to go first for model.reset() to drop the
    // last one. Deleting it also takes it out of the pane's children, so the pane's destructor
    // does not delete it again.
    delete bar;
    const std::weak_ptr<SurfaceViewModel> closed = model;
    model.reset();
    queue.runPosted();
    // Gone before the queue, which frees its surface.
    EXPECT_TRUE(closed.expired());
  }

  // The show comes after place(), so the bar first appears in its corner. Actions recorded up to
  // then are dropped, which leaves a test only those its own input causes.
  void open() {
    bar = new SurfaceSearchOverlay(model, search, [this] { ++closed; }, &pane);
    bar->place();
    bar->show();
    actions.clear();
  }

  vorlix::testing::TemporaryFolder folder;
  vorlix::ui::QtMainQueue queue;
  std::shared_ptr<vorlix::App> app;
  std::shared_ptr<SurfaceViewModel> model;
  std::shared_ptr<SearchState> search = std::make_shared<SearchState>();
  QWidget pane;
  SurfaceSearchOverlay* bar = nullptr;
  int closed = 0;
  std::vector<std::string> actions;
  vorlix::Connection performed;
};

TEST_F(FindBar, SitsTopRightWithItsFieldFocusedAndTheCounterOverTheFieldsEnd) {
  open();
  EXPECT_EQ(bar->field().width(), 180);
  EXPECT_EQ(bar->field().placeholderText(), QStringLiteral("Search"));
  EXPECT_EQ(bar->historyButton(), nullptr) << "no recent-searches button is installed";
  // QRect's right edge is left + width - 1, so an 8 point margin in a pane 600 wide puts it at x =
  // 591.
  EXPECT_EQ(bar->geometry().topRight(), QPoint(600 - 8 - 1, 8));
  EXPECT_TRUE(QTest::qWaitFor([&] { return bar->fieldFocused(); }, wait_ms));
  EXPECT_FALSE(bar->counter().isVisible());
  search->total.set(3);
  EXPECT_TRUE(bar->counter().isVisible());
  EXPECT_EQ(bar->counter().text(), QStringLiteral("-/3"));
  // The selected index counts from zero: 1 of 3 reads "2/3", and while none is selected a dash
  // takes its place.
  search->selected.set(1);
  EXPECT_EQ(bar->counter().text(), QStringLiteral("2/3"));
  EXPECT_EQ(bar->counter().geometry().right() + 1, bar->field().width() - 8);
  // The counter lies over the field and takes none of its clicks.
  EXPECT_EQ(bar->field().childAt(bar->counter().geometry().center()), nullptr);
}

TEST_F(FindBar, TheFieldAndTheNeedleFollowEachOther) {
  search->needle.set("abc");
  open();
  EXPECT_EQ(bar->field().text(), QStringLiteral("abc"));
  QTest::keyClicks(&bar->field(), QStringLiteral("de"));
  EXPECT_EQ(search->needle.get(), "abcde");
  search->needle.set("other");
  EXPECT_EQ(bar->field().text(), QStringLiteral("other"));
}

TEST_F(FindBar, ReturnAndTheButtonsStepThroughMatchesAndEscapeOnAnEmptyFieldCloses) {
  search->needle.set("needle");
  open();
  QTest::keyClick(&bar->field(), Qt::Key_Return);
  QTest::keyClick(&bar->field(), Qt::Key_Return, Qt::ShiftModifier);
  QTest::mouseClick(&bar->nextButton(), Qt::LeftButton);
  QTest::mouseClick(&bar->previousButton(), Qt::LeftButton);
  EXPECT_THAT(actions, ElementsAre("navigate_search:next", "navigate_search:previous", "navigate_search:next",
                                   "navigate_search:previous"));
  // Escape is tried twice: with "needle" in the field it leaves the close count at 0, and once the
  // field is empty it raises it to 1.
  QTest::keyClick(&bar->field(), Qt::Key_Escape);
  EXPECT_EQ(closed, 0) << "a needle keeps the bar";
  bar->field().clear();
  QTest::keyClick(&bar->field(), Qt::Key_Escape);
  EXPECT_EQ(closed, 1);
  QTest::mouseClick(&bar->closeButton(), Qt::LeftButton);
  EXPECT_EQ(closed, 2);
}

TEST_F(FindBar, ASearchStartedAgainInItsPaneFocusesTheField) {
  open();
  auto* const elsewhere = new QLineEdit(&pane);
  elsewhere->show();
  elsewhere->setFocus();
  ASSERT_TRUE(QTest::qWaitFor([&] { return elsewhere->hasFocus(); }, wait_ms));
  // Only the address matters: it stands for a sender that is not this pane's model, so the bar
  // must ignore the notification.
  const int other = 0;
  vorlix::NotificationCenter::shared().post(vorlix::Notifications::searchFocus, &other);
  // A focus change that should not happen gives no condition to wait for, so the event loop runs
  // for a fixed 50 ms before the check.
  QTest::qWait(50);
  EXPECT_TRUE(elsewhere->hasFocus());
  vorlix::NotificationCenter::shared().post(vorlix::Notifications::searchFocus, model.get());
  EXPECT_TRUE(QTest::qWaitFor([&] { return bar->fieldFocused(); }, wait_ms));
}

TEST_F(FindBar, DraggedPastTenPointsItFollowsAndLetGoEasesToTheNearestCorner) {
  open();
  const QPoint start = bar->pos();
  // The bar's own edge, outside its field and buttons.
  const QPoint grip(3, bar->height() / 2);
  QTest::mousePress(bar, Qt::LeftButton, {}, grip);
  QTest::mouseMove(bar, grip + QPoint(-6, 0));
  EXPECT_EQ(bar->pos(), start) << "under the threshold";
  // 400 left and 250 down brings the bar's centre left of x = 300 and below y = 200, the middle of
  // the pane, so bottom left is the nearest corner.
  QTest::mouseMove(bar, grip + QPoint(-400, 250));
  EXPECT_EQ(bar->pos(), start + QPoint(-400, 250));
  QElapsedTimer clock;
  clock.start();
  // Positions from here on are the pointer's in the bar, which moved.
  QTest::mouseRelease(bar, Qt::LeftButton, {}, grip);
  EXPECT_EQ(bar->model().corner(), SearchCorner::bottomLeft);
  const QPoint resting = bar->restingPosition();
  EXPECT_EQ(resting, QPoint(8, 400 - 8 - bar->height()));
  ASSERT_TRUE(QTest::qWaitFor([&] { return bar->pos() == resting; }, wait_ms));
  // The clock started before the release, so it covers the whole 200 ms animation; 20 ms are
  // allowed for timer granularity.
  EXPECT_GE(clock.elapsed(), 200 - 20);
}

TEST_F(FindBar, TheInstalledRecentSearchesButtonSitsInTheBarAndAPickBecomesTheNeedle) {
  QWidget* madeFor = nullptr;
  SurfaceSearchOverlay::useHistoryMenu([&madeFor](std::function<void(const std::string&)> onPick, QWidget* bar) {
    madeFor = bar;
    auto* const button = new QToolButton(bar);
    button->setMenu(new QMenu(button));
    button->menu()->addAction(QStringLiteral("entry 2"), button, [onPick] { onPick("entry 2"); });
    return button;
  });
  open();
  // The maker is static and holds a reference to this test's local variable, so it is removed as
  // soon as the bar is built; the button already made stays.
  SurfaceSearchOverlay::useHistoryMenu(nullptr);
  ASSERT_NE(bar->historyButton(), nullptr);
  EXPECT_EQ(madeFor, bar);
  EXPECT_EQ(bar->historyButton()->parentWidget(), bar);
  EXPECT_TRUE(bar->historyButton()->geometry().right() < bar->nextButton().geometry().left())
      << "beside the field, before the buttons";
  bar->historyButton()->menu()->actions().front()->trigger();
  EXPECT_EQ(search->needle.get(), "entry 2");
  EXPECT_EQ(bar->field().text(), QStringLiteral("entry 2"));
}

}  // namespace
