/*
 * Exercises the scroll container, its layout host and the size label against a real core running a
 * shell in an offscreen window. Each test builds a pane from a configuration text, drives it
 * through the shell, the scroll bar, posted notifications or resizes, and polls until the effect
 * arrives. Polling is needed because the shell's output, the timers and the main queue all act
 * later than the call that caused them.
 */
#include "ui/surface/SurfaceScrollView.h"

#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStyle>
#include <QtWidgets/QVBoxLayout>
#include <memory>
#include <string>
#include <vector>

#include "base/testing/TemporaryFolder.h"
#include "base/NotificationCenter.h"
#include "bridge/ActionNames.h"
#include "bridge/App.h"
#include "bridge/ResizeLabelModel.h"
#include "bridge/testing/CoreForTests.h"
#include "bridge/SurfaceViewModel.h"
#include "ui/kit/QtMainQueue.h"
#include "ui/surface/ResizeOverlay.h"
#include "ui/surface/SurfaceRepresentable.h"
#include "ui/surface/SurfaceView.h"
#include "ui/surface/ViewportRows.h"

namespace vorlix::ui {
namespace {

// The upper limit for one wait; a condition that holds sooner ends the wait at once.
constexpr int wait_ms = 10000;

// A pane running /bin/sh in its scroll container, offscreen, in a window
// of its own; the core's configuration is `config`.
class ScrolledPane {
 public:
  // The order matters: the configuration must be on disk before the app is created from its path,
  // and the container needs the model. The last step runs what construction posted, such as the
  // first application of the scrollbar configuration.
  explicit ScrolledPane(const std::string& config) {
    testing::writeFile(folder.path() / "config", config);
    App::Options options;
    options.configPath = (folder.path() / "config").string();
    options.queue = &queue;
    app = App::create(std::move(options));
    model = vorlix::testing::makeShellPane(*app);
    auto* const layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    container = SurfaceRepresentable::make({480, 320}, new SurfaceView(model));
    layout->addWidget(container);
    window.resize(480, 320);
    window.show();
    queue.runPosted();
  }
  // The pane's surface is freed through the main queue, before the app goes.
  ~ScrolledPane() {
    // Deleting the container also takes it out of the window, which would otherwise delete it
    // later, after the queue's last run.
    delete container;
    model.reset();
    queue.runPosted();
  }

  bool waitForPrompt() const {
    return QTest::qWaitFor([&] { return !firstRows(1000).empty() && lastRowIsPrompt(); }, wait_ms);
  }
  // Blank rows below the prompt are dropped first, since the viewport can be taller than its text.
  // The shell's prompt begins with "$", or "#" for root.
  bool lastRowIsPrompt() const {
    std::vector<std::string> rows = viewportRows(*model);
    while (!rows.empty() && rows.back().find_first_not_of(' ') == std::string::npos) rows.pop_back();
    return !rows.empty() && (rows.back().starts_with("$") || rows.back().starts_with("#"));
  }
  std::vector<std::string> firstRows(std::size_t count) const {
    std::vector<std::string> rows = viewportRows(*model);
    if (rows.size() > count) rows.resize(count);
    // Trailing spaces go. In a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so
    // the whole row is erased.
    for (std::string& row : rows) row.erase(row.find_last_not_of(' ') + 1);
    return rows;
  }

  testing::TemporaryFolder folder;
  // Declared before the app, so that it is destroyed after the app that holds a pointer to it.
  QtMainQueue queue;
  std::shared_ptr<App> app;
  std::shared_ptr<SurfaceViewModel> model;
  QWidget window;
  SurfaceScrollView* container = nullptr;
};

TEST(SurfaceScrollView, FollowsTheScrollbackAndDraggingShowsTheRowDraggedTo) {
  ScrolledPane pane("");
  ASSERT_NE(pane.model->surface(), nullptr);
  ASSERT_TRUE(pane.waitForPrompt());
  std::vector<std::string> sent;
  // Records every binding action the pane performs. The connection has to stay in scope, or the
  // recording would end.
  const Connection recording = pane.model->bindingActionPerformed.connect([&](const std::string& a) { sent.push_back(a); });
  pane.model->surfaceModel->sendText("seq 1 300\n");
  const ScrollerModel& scroller = pane.container->scroller();
  // The 300 numbers leave at least 250 rows of scrollback above the viewport. The prompt check
  // makes sure the command has finished, so no late output moves the position during the drag.
  ASSERT_TRUE(QTest::qWaitFor([&] { return scroller.maximum() >= 250 && pane.lastRowIsPrompt(); }, wait_ms));
  ASSERT_TRUE(QTest::qWaitFor([&] { return scroller.value() == scroller.maximum(); }, wait_ms));
  QScrollBar& bar = *pane.container->scrollBar();
  EXPECT_EQ(bar.maximum(), int(scroller.maximum()));
  EXPECT_EQ(bar.value(), bar.maximum());
  EXPECT_TRUE(sent.empty()) << "the core's own reports are not sent back";

  // Goes through sliderPressed just as a mouse press does, which puts the container into live
  // scrolling.
  bar.setSliderDown(true);
  // Setting the value the bar already has emits no valueChanged.
  bar.setValue(bar.maximum());
  EXPECT_TRUE(sent.empty()) << "a drag that stays on the row sends nothing";
  bar.setValue(1);
  bar.setValue(0);
  bar.setSliderDown(false);
  EXPECT_EQ(sent, (std::vector<std::string>{"scroll_to_row:1", "scroll_to_row:0"}));
  // With the viewport at row 0, its first row holds the command typed after the prompt and its
  // second the first number printed.
  EXPECT_TRUE(QTest::qWaitFor([&] { return pane.firstRows(2).size() == 2 && pane.firstRows(2)[1] == "1"; }, wait_ms))
      << "the command's row, then its first number";
  EXPECT_TRUE(QTest::qWaitFor([&] { return scroller.value() == 0; }, wait_ms));
  EXPECT_EQ(sent.size(), 2u) << "the core's report of the row is not echoed";
}

TEST(SurfaceScrollView, TheScrollerShowsWhileScrollingHoveredOrDragged) {
  ScrolledPane pane("");
  SurfaceScrollView& container = *pane.container;
  // Posts the notification the container observes, so the test picks the offsets itself without
  // producing shell output.
  const auto report = [&](std::uint64_t offset) {
    NotificationCenter::shared().post(Notifications::didUpdateScrollbar, pane.model.get(),
                                      {{std::string(UserInfoKeys::scrollbar), Action::Scrollbar{100, offset, 30}}});
  };
  report(70);
  // Waits out the first report, so that the scroller appearing below can only come from the move
  // to 60.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !container.scrollerShown(); }, wait_ms));
  report(60);
  EXPECT_TRUE(container.scrollerShown()) << "scrolled";
  EXPECT_TRUE(QTest::qWaitFor([&] { return !container.scrollerShown(); }, wait_ms));
  // An unchanged offset does not restart the timer, so the scroller stays hidden.
  report(60);
  EXPECT_FALSE(container.scrollerShown()) << "the same row again is no scrolling";
  QEvent enter(QEvent::Enter), leave(QEvent::Leave);
  // Sent straight to the bar, where the container's event filter sees it; no real pointer is
  // needed.
  QCoreApplication::sendEvent(container.scrollBar(), &enter);
  EXPECT_TRUE(container.scrollerShown()) << "hovered";
  container.scrollBar()->setSliderDown(true);
  // The pointer has left, but the slider is still held down, and that alone keeps the scroller
  // shown.
  QCoreApplication::sendEvent(container.scrollBar(), &leave);
  EXPECT_TRUE(container.scrollerShown()) << "dragged";
  container.scrollBar()->setSliderDown(false);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !container.scrollerShown(); }, wait_ms));
}

TEST(SurfaceScrollView, TheScrollerFollowsTheConfiguration) {
  struct Case {
    std::string config;
    bool scroller;
    bool light;
  };
  // The two greys sit just either side of the 0.5 threshold: 128/255 is above it and 127/255
  // below.
  const std::vector<Case> cases = {
      {"background = ffffff\n", true, true},
      {"background = 000000\n", true, false},
      {"background = 808080\n", true, true},  // luminance 0.502
      {"background = 7f7f7f\n", true, false},  // luminance 0.498
      {"scrollbar = never\n", false, false},
  };
  for (const Case& c : cases) {
    ScrolledPane pane(c.config);
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane.container->lightScroller() == c.light; }, wait_ms)) << c.config;
    EXPECT_EQ(pane.container->scrollBar() != nullptr, c.scroller) << c.config;
    // Looked up as a child because scrollBar() gives null with "never", while the hidden widget
    // still exists.
    const QScrollBar* const bar = pane.container->findChild<QScrollBar*>();
    EXPECT_EQ(bar->isVisible(), c.scroller) << c.config;
    if (c.scroller) {
      EXPECT_EQ(bar->geometry().right(), pane.container->rect().right()) << "over the right edge";
    }
  }
}

TEST(SurfaceScrollView, GivesTheSurfaceItsWholeSizeButNoneOfZero) {
  ScrolledPane pane("");
  ASSERT_TRUE(QTest::qWaitFor([&] { return pane.model->contentSizeBacking == Size{480, 320}; }, wait_ms));
  EXPECT_EQ(pane.container->surfaceView().size(), QSize(480, 320));
  // Out of the layout, the container keeps the sizes the test gives it.
  pane.window.layout()->removeWidget(pane.container);
  pane.container->resize(0, 200);
  pane.queue.runPosted();
  EXPECT_EQ(pane.container->surfaceView().size(), QSize(0, 200));
  // The view itself has shrunk to zero width, but no such size is sent, so the model keeps its
  // last one.
  EXPECT_EQ(pane.model->contentSizeBacking, (Size{480, 320}));
  pane.container->resize(300, 200);
  // Checked without running the queue, because a resize sends the size directly from the resize
  // event.
  EXPECT_EQ(pane.model->contentSizeBacking, (Size{300, 200}));
}

TEST(SurfaceRepresentable, RequestsALayoutOnlyForAnotherSize) {
  ScrolledPane pane("");
  struct LayoutRequests : QObject {
    int count = 0;
    // Returning false lets the window handle the request as usual; the filter only counts.
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::LayoutRequest) ++count;
      return false;
    }
  } requests;
  // Lets layout requests left over from showing the window pass before the counting starts.
  QTest::qWait(50);
  pane.window.installEventFilter(&requests);
  const Size current{double(pane.container->width()), double(pane.container->height())};
  EXPECT_FALSE(SurfaceRepresentable::update(*pane.container, current));
  QTest::qWait(50);
  EXPECT_EQ(requests.count, 0);
  // An offer 40 lower differs from the container's present size, so one request is posted to the
  // window.
  EXPECT_TRUE(SurfaceRepresentable::update(*pane.container, {current.width, current.height - 40}));
  QTest::qWait(50);
  EXPECT_EQ(requests.count, 1);
}

// Where the label lies in the pane, by the configured position.
TEST(ResizeOverlay, LiesWhereConfiguredAndTakesNoClicks) {
  struct Case {
    std::string position;
    Qt::Alignment alignment;
  };
  const std::vector<Case> cases = {
      {"bottom-right", Qt::AlignBottom | Qt::AlignRight},
      {"top-center", Qt::AlignTop | Qt::AlignHCenter},
      {"center", Qt::AlignCenter},
  };
  for (const Case& c : cases) {
    ScrolledPane pane("resize-overlay = always\nresize-overlay-position = " + c.position + "\n");
    ResizeOverlay& label = pane.container->resizeOverlay();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !label.text().isEmpty(); }, wait_ms)) << c.position;
    const QRect pane_rect = pane.container->surfaceView().rect();
    const QRect expected = QStyle::alignedRect(Qt::LeftToRight, c.alignment, label.size(), pane_rect);
    // Centring an odd remainder can round to either of two neighbouring pixels, so x may be off by
    // one.
    EXPECT_LE(std::abs(label.geometry().x() - expected.x()), 1) << c.position;
    EXPECT_EQ(label.geometry().y(), expected.y()) << c.position;
    // childAt skips hidden widgets, so the label has to be visible for this to show that the mouse
    // passes through it.
    label.show();
    EXPECT_NE(pane.container->surfaceView().childAt(label.geometry().center()), &label) << c.position;
  }
}

TEST(ResizeOverlay, ShowsTheGridWhileResizedAndGoesTheDurationAfter) {
  ScrolledPane pane("resize-overlay = always\nresize-overlay-duration = 300ms\n");
  ResizeOverlay& label = pane.container->resizeOverlay();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !label.text().isEmpty(); }, wait_ms));
  // Twice the configured 300 ms, so a label shown for the first size has gone before the resize.
  QTest::qWait(600);  // ready
  EXPECT_EQ(label.shownText(), std::nullopt);
  pane.window.resize(400, 260);
  // Evaluated anew on each poll, because the surface's grid changes some time after the window
  // does.
  const auto grid = [&] {
    const std::optional<SurfaceSize> size = pane.model->surfaceSize.get();
    return size ? QString::fromStdString(ResizeLabelModel::text(size->columns, size->rows)) : QString();
  };
  ASSERT_TRUE(QTest::qWaitFor([&] { return label.shownText() && *label.shownText() == grid(); }, wait_ms));
  EXPECT_TRUE(label.isVisible());
  EXPECT_TRUE(QTest::qWaitFor([&] { return !label.shownText(); }, wait_ms));
  EXPECT_FALSE(label.isVisible());
}

}  // namespace
}  // namespace vorlix::ui
