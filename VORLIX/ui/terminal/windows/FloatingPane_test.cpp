/*
 * Drives toggleFloatingPane against a real window in which one pane fills the content widget and a
 * line edit below it holds the focus when a test needs it elsewhere. The fixture does not store
 * the floating pane but looks it up through floatingPaneOf, and counts how often one is made. The
 * tests follow a pane through hiding and showing, clicks, a resize and the loss of its content.
 * Focus and exposure arrive through the event loop, so the checks wait for them, up to wait_ms.
 */
#include "ui/terminal/windows/FloatingPane.h"

#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLineEdit>
#include <string_view>

#include "base/testing/TemporaryFolder.h"
#include "bridge/SurfaceViewModel.h"
#include "bridge/testing/CoreForTests.h"
#include "ui/kit/QtMainQueue.h"
#include "ui/surface/SurfaceView.h"

namespace vorlix::ui {
namespace {

constexpr int wait_ms = 10000;

// A window whose content is one pane, with a line edit under the content
// to hold the focus away from the panes.
class FloatingPaneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* const layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* const pinned = new QVBoxLayout(&content);
    pinned->setContentsMargins(0, 0, 0, 0);
    pinned->addWidget(below = new SurfaceView(makePane()));
    layout->addWidget(&content);
    layout->addWidget(other = new QLineEdit);
    window.resize(1000, 700);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, wait_ms));
  }

  void TearDown() override {
    // The panes go first, then whatever is posted to the queue by now is run, while the app and
    // the queue still exist. Without a floating pane, overlay() is null and its delete does
    // nothing.
    delete below;
    delete overlay();
    queue.runPosted();
  }

  std::shared_ptr<SurfaceViewModel> makePane() const {
    SurfaceConfiguration configuration;
    configuration.command = "/bin/cat";
    return SurfaceViewModel::create(*app, configuration);
  }
  void toggle() {
    toggleFloatingPane(content, [&] {
      // Counts the real calls of the maker, which tells a pane shown again from one made anew.
      ++made;
      return makePane();
    });
  }
  FloatingPaneOverlay* overlay() const { return floatingPaneOf(content); }
  bool waitForFocus(const QWidget& widget) const {
    return QTest::qWaitFor([&] { return widget.hasFocus(); }, wait_ms);
  }
  // A left click through the window, which finds the widget under it.
  void clickContentCentre() {
    const QPoint centre = content.mapTo(&window, content.rect().center());
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, centre);
  }
  bool overlayIsCentred() const {
    const QRect frame = overlay()->geometry();
    // Both rectangles are in the content's coordinates. QRect::center rounds down, so one pixel of
    // difference is allowed: in a content 1001 wide the centre is 500, while a pane of 640 placed
    // at 180 has its centre at 499.
    return std::abs(frame.center().x() - content.rect().center().x()) <= 1 &&
           std::abs(frame.center().y() - content.rect().center().y()) <= 1;
  }

  QtMainQueue queue;
  testing::TemporaryFolder folder;
  std::shared_ptr<App> app = testing::makeApp(folder, "");
  QWidget window;
  // Declared after the window, so it is destroyed first and leaves the window's children; the
  // window would otherwise delete a child that is not on the heap.
  QWidget content;
  SurfaceView* below = nullptr;
  QLineEdit* other = nullptr;
  int made = 0;
};

TEST_F(FloatingPaneTest, TogglesOnePaneThatKeepsItsScreen) {
  // A maker that gives no pane must leave no overlay behind, or the next toggle would find that
  // one instead of calling its own maker.
  toggleFloatingPane(content, [] { return nullptr; });
  EXPECT_EQ(overlay(), nullptr);

  toggle();
  FloatingPaneOverlay* const first = overlay();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->isVisible());
  ASSERT_TRUE(waitForFocus(first->surfaceView()));
  const nimbrel_surface_t surface = first->surfaceView().model()->surface();
  constexpr std::string_view marker = "floating pane marker";
  // The marker is on the screen before the pane is hidden. Finding it again after two more toggles
  // shows that the terminal kept its content.
  ASSERT_TRUE(nimbrel_surface_feed_output(surface, marker.data(), marker.size()));
  ASSERT_TRUE(QTest::qWaitFor([&] { return testing::viewportText(surface).contains(marker); }, wait_ms));

  toggle();
  EXPECT_FALSE(first->isVisible());

  toggle();
  EXPECT_EQ(overlay(), first);
  EXPECT_EQ(first->surfaceView().model()->surface(), surface);
  EXPECT_TRUE(first->isVisible());
  EXPECT_TRUE(waitForFocus(first->surfaceView()));
  EXPECT_TRUE(testing::viewportText(surface).contains(marker));
  EXPECT_EQ(made, 1);
}

TEST_F(FloatingPaneTest, ClicksOnTheAreaOfAHiddenPaneReachThePaneBelow) {
  toggle();
  ASSERT_TRUE(waitForFocus(overlay()->surfaceView()));
  // Shown, the pane takes the click.
  other->setFocus();
  ASSERT_TRUE(waitForFocus(*other));
  clickContentCentre();
  EXPECT_TRUE(waitForFocus(overlay()->surfaceView()));

  toggle();
  // The focus is parked on the line edit again, so the last wait can pass only if the click itself
  // brings the focus to the pane below.
  other->setFocus();
  ASSERT_TRUE(waitForFocus(*other));
  clickContentCentre();
  EXPECT_TRUE(waitForFocus(*below));
}

TEST_F(FloatingPaneTest, StaysItsSizeAndCentredThroughAResize) {
  toggle();
  ASSERT_NE(overlay(), nullptr);
  EXPECT_EQ(overlay()->size(), QSize(640, 384));
  EXPECT_TRUE(overlayIsCentred()) << overlay()->geometry().x() << "," << overlay()->geometry().y();

  window.resize(1400, 900);
  // The layout has no margins, so the content ends up as wide as the window, 1400. The overlay is
  // checked only once that width has arrived.
  ASSERT_TRUE(QTest::qWaitFor([&] { return content.width() == 1400; }, wait_ms));
  EXPECT_EQ(overlay()->size(), QSize(640, 384));
  EXPECT_TRUE(overlayIsCentred()) << overlay()->geometry().x() << "," << overlay()->geometry().y();
}

// The shadow is stacked under the shown pane, so the content frees it first.
TEST_F(FloatingPaneTest, GoesWithItsContentWhileShown) {
  // A widget of its own on the heap, since the fixture's content is a member and cannot be deleted
  // here. The test passes by getting through the delete and the posted work after it.
  auto* const doomed = new QWidget(&window);
  doomed->resize(900, 600);
  doomed->show();
  toggleFloatingPane(*doomed, [&] { return makePane(); });
  ASSERT_NE(floatingPaneOf(*doomed), nullptr);
  ASSERT_TRUE(floatingPaneOf(*doomed)->isVisible());
  delete doomed;
  queue.runPosted();
}

}  // namespace
}  // namespace vorlix::ui
