/*
 * Clicks real mouse presses into a shown pane and checks which ones the installer uses up. The
 * pane's visible text is replaced by fixed rows, the editor opener records instead of opening, and
 * a counter on the canvas sees the presses that get past the application's filter. A press
 * therefore ends up either in the recorded list or in the counter. Each test first makes sure of a
 * cell size, as the click positions are worked out from it.
 */
#include "ui/terminal/FileLineColClickInstaller.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QtGui/QMouseEvent>
#include <QtTest/QTest>
#include <QtWidgets/QBoxLayout>

#include "base/NotificationCenter.h"
#include "base/testing/TemporaryFolder.h"
#include "bridge/SurfaceViewModel.h"
#include "bridge/testing/CoreForTests.h"
#include "terminal/windows/BaseTerminalController.h"
#include "ui/kit/QtMainQueue.h"
#include "ui/surface/SurfaceView.h"

namespace vorlix::ui {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using namespace std::chrono_literals;

constexpr int wait_ms = 10000;

// Counts the presses that reach the object.
class PressCounter final : public QObject {
 public:
  int presses = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    // Counts and passes on, so the canvas still gets its press.
    if (event->type() == QEvent::MouseButtonPress) ++presses;
    return false;
  }
};

// A shown pane whose first row reads "see src/main.c:42:7 here", clicked
// through an installer that records what it would open.
class ClickedPane : public ::testing::Test {
 protected:
  void SetUp() override {
    SurfaceConfiguration configuration;
    // It waits for input and prints nothing of its own.
    configuration.command = "/bin/cat";
    pane = SurfaceViewModel::create(*app, configuration);
    auto* const layout = new QVBoxLayout(&container);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view = new SurfaceView(pane));
    container.resize(500, 300);
    container.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&container, wait_ms));
    // The clicked text comes from here and not from the running program, so the columns are known
    // in advance.
    pane->cachedVisibleContents.emplace([] { return std::string("see src/main.c:42:7 here\nplain\n"); }, 500ms, queue);
    // Qt asks the application's filters before an object's own, so a press the installer used is
    // never counted here.
    view->canvas()->installEventFilter(&reached);
  }

  void TearDown() override {
    // The view goes before the pane it shows, and work already posted to the queue is run while
    // the other members still live.
    delete view;
    pane.reset();
    queue.runPosted();
  }

  // The middle of the cell, in the canvas's coordinates (which are the
  // view's).
  QPoint cell(int row, int column) const {
    // With cells of 8 by 16, cell(0, 6) is the point (52, 8).
    const Size size = pane->cellSize.get();
    return QPoint(static_cast<int>((column + 0.5) * size.width), static_cast<int>((row + 0.5) * size.height));
  }

  void press(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint at) {
    QTest::mousePress(view->canvas(), button, modifiers, at);
    // Releases are sent too, so no button stays down between clicks; the counter ignores them.
    QTest::mouseRelease(view->canvas(), button, modifiers, at);
  }

  QtMainQueue queue;
  vorlix::testing::TemporaryFolder folder;
  std::shared_ptr<App> app = vorlix::testing::makeApp(folder, "");
  std::shared_ptr<SurfaceViewModel> pane;
  QWidget container;
  SurfaceView* view = nullptr;
  PressCounter reached;
  std::vector<std::string> edited;
  FileLineColClickInstaller installer{{.openAddress = [](const std::string&) { return false; },
                                       .openInEditor =
                                           [this](std::string_view text, const std::optional<std::string>&) {
                                             edited.emplace_back(text);
                                             // Saying that it opened something is what makes the
                                             // installer stop the press.
                                             return true;
                                           }}};
};

TEST_F(ClickedPane, ACtrlOrSuperClickOnAReferenceOpensItAndGoesNoFurther) {
  // A pane that has not measured its font yet would put each click at the origin.
  if (pane->cellSize.get().width <= 0) pane->cellSize.set({8, 16});
  installer.installMonitor();
  // The reference covers columns 4 to 18, so these two clicks hit a character inside it and its
  // very last one.
  press(Qt::LeftButton, Qt::ControlModifier, cell(0, 6));
  press(Qt::LeftButton, Qt::MetaModifier, cell(0, 18));
  EXPECT_THAT(edited, ElementsAre("src/main.c:42:7", "src/main.c:42:7"));
  EXPECT_EQ(reached.presses, 0);
}

TEST_F(ClickedPane, OtherClicksReachTheTerminalUnchanged) {
  if (pane->cellSize.get().width <= 0) pane->cellSize.set({8, 16});
  installer.installMonitor();
  press(Qt::LeftButton, Qt::NoModifier, cell(0, 6));
  press(Qt::LeftButton, Qt::ShiftModifier, cell(0, 6));
  press(Qt::RightButton, Qt::ControlModifier, cell(0, 6));
  press(Qt::LeftButton, Qt::ControlModifier, cell(0, 2));  // between the tokens
  // Row 5 with 16-high cells is y = 88, while the text has two rows.
  press(Qt::LeftButton, Qt::ControlModifier, cell(5, 6));  // below the text
  EXPECT_THAT(edited, IsEmpty());
  // All five presses passed the filter.
  EXPECT_EQ(reached.presses, 5);
}

TEST_F(ClickedPane, TheWatcherComesWithTheFirstChangeOfAnyWindowsPanes) {
  if (pane->cellSize.get().width <= 0) pane->cellSize.set({8, 16});
  installer.installAtFirstTreeChange();
  // Observing alone installs nothing, so the click below opens nothing.
  EXPECT_FALSE(installer.hasMonitor());
  press(Qt::LeftButton, Qt::ControlModifier, cell(0, 6));
  EXPECT_THAT(edited, IsEmpty());
  NotificationCenter::shared().post(BaseTerminalController::surfaceTreeChanged);
  // A second change must find the watcher in place and leave it.
  NotificationCenter::shared().post(BaseTerminalController::surfaceTreeChanged);
  EXPECT_TRUE(installer.hasMonitor());
  press(Qt::LeftButton, Qt::ControlModifier, cell(0, 6));
  EXPECT_THAT(edited, ElementsAre("src/main.c:42:7"));
}

}  // namespace
}  // namespace vorlix::ui
