/*
 * Sends synthetic presses to a real window and checks both ends of the filter: what the click
 * handler recorded and how many presses still reached the widget. The monitor is attached before
 * the controllers are made, so that the installer is in place when a tree change runs the add-ons.
 * The tests choose the handler's answer, since true must swallow a press and false must let it
 * through.
 */
#include "ui/terminal/windows/PaneClickMonitor.h"

#include <gtest/gtest.h>

#include <QtGui/QMouseEvent>
#include <QtTest/QTest>
#include <QtWidgets/QWidget>
#include <memory>
#include <vector>

#include "base/testing/TemporaryFolder.h"
#include "bridge/testing/CoreForTests.h"
#include "terminal/windows/BaseTerminalController.h"
#include "terminal/windows/PaneAddOns.h"
#include "ui/kit/QtMainQueue.h"

namespace vorlix::ui {
namespace {

constexpr int exposeWaitMs = 10000;

class PressCounter final : public QWidget {
 public:
  int presses = 0;

 protected:
  void mousePressEvent(QMouseEvent*) override { ++presses; }
};

class RecordedClickHandler final : public PaneClickHandler {
 public:
  bool handleLeftPress(QWindow&, const QMouseEvent& event) override {
    seen.push_back(event.position().toPoint());
    return opens;
  }

  bool opens = true;
  std::vector<QPoint> seen;
};

// A window of one widget, and the monitor put in place the way the
// application does: by the add-ons' passes after tree changes.
class PaneClickMonitorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PaneClickMonitor::attach(PaneAddOns::shared());
    PaneClickMonitor::setHandler(handler);
    // More than one controller, so that a filter installed again for each of them would show up as
    // a press seen twice.
    for (int change = 0; change < 3; ++change) {
      controllers.push_back(std::make_shared<BaseTerminalController>(app, std::nullopt, std::nullopt));
    }
    controllers.front()->setSurfaceTree(SurfaceTree());
    target.resize(200, 100);
    target.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&target, exposeWaitMs));
  }

  void TearDown() override {
    // The add-ons are shared beyond this fixture, so the installer is taken out again.
    PaneAddOns::shared().useClickMonitorInstaller(nullptr);
    controllers.clear();
    queue.runPosted();
  }

  // The events go to the native window and not to the widget, because the filter looks only at
  // presses that arrive at a QWindow.
  void press(Qt::MouseButton button, QPoint at) {
    QTest::mousePress(target.windowHandle(), button, {}, at);
    QTest::mouseRelease(target.windowHandle(), button, {}, at);
  }

  QtMainQueue queue;
  testing::TemporaryFolder folder;
  std::shared_ptr<App> app = testing::makeApp(folder, "");
  std::vector<std::shared_ptr<BaseTerminalController>> controllers;
  std::shared_ptr<RecordedClickHandler> handler = std::make_shared<RecordedClickHandler>();
  PressCounter target;
};

// However many trees changed, one filter sees each press once.
TEST_F(PaneClickMonitorTest, TheHandlerSeesEachLeftPressOnceAndMaySwallowIt) {
  struct Case {
    Qt::MouseButton button;
    bool opens;
    bool handlerSees;
    bool widgetGets;
  };
  const Case cases[] = {
      {Qt::LeftButton, true, true, false},
      {Qt::LeftButton, false, true, true},
      {Qt::RightButton, true, false, true},
      {Qt::MiddleButton, true, false, true},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(static_cast<int>(test.button));
    handler->seen.clear();
    target.presses = 0;
    handler->opens = test.opens;
    press(test.button, {30, 40});
    // The target is itself the window, so the recorded point equals the pressed one. Comparing
    // whole lists also fails on a second record of the same press.
    const std::vector<QPoint> seen = test.handlerSees ? std::vector<QPoint>{{30, 40}} : std::vector<QPoint>{};
    EXPECT_EQ(handler->seen, seen);
    EXPECT_EQ(target.presses, test.widgetGets ? 1 : 0);
  }
}

TEST_F(PaneClickMonitorTest, PressesPassOnOnceTheHandlerIsGone) {
  const std::weak_ptr<RecordedClickHandler> gone = handler;
  // The fixture holds the only strong reference. If the monitor held one too, the assertion below
  // would fail.
  handler.reset();
  ASSERT_TRUE(gone.expired());
  press(Qt::LeftButton, {10, 10});
  EXPECT_EQ(target.presses, 1);
}

}  // namespace
}  // namespace vorlix::ui
