/*
 * Checks the layers over a terminal pane at two levels. The first fixture puts single layers over
 * a plain widget of known size, so that fades, drawn pixels, wrapping and clicks can be measured
 * without a terminal. The second runs a shell pane in a window, changes the published values of
 * its model and reads the result back through the layer names, the child order and hit tests. Both
 * need a running event loop: fades, slides, focus and pointer moves advance only while a wait
 * processes events. Changes that the tests read back without a wait are therefore expected to be
 * applied synchronously.
 */
#include "ui/surface/SurfaceOverlays.h"

#include <gtest/gtest.h>

#include <QtCore/QElapsedTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include "base/testing/TemporaryFolder.h"
#include "bridge/App.h"
#include "bridge/SurfaceCommands.h"
#include "bridge/SurfaceViewModel.h"
#include "bridge/testing/CoreForTests.h"
#include "ui/kit/QtMainQueue.h"
#include "ui/kit/testing/Hover.h"
#include "ui/surface/BellBorderOverlay.h"
#include "ui/surface/ChildExitedMessageBar.h"
#include "ui/surface/HighlightOverlay.h"
#include "ui/surface/KeyStateIndicator.h"
#include "ui/surface/ReadonlyBadge.h"
#include "ui/surface/ReadonlyPopoverView.h"
#include "ui/surface/SurfaceErrorView.h"
#include "ui/surface/SurfaceProgressBar.h"
#include "ui/surface/SurfaceSearchOverlay.h"
#include "ui/surface/SurfaceView.h"

namespace {

using namespace vorlix::ui;
using vorlix::FailureScreen;
using vorlix::SurfaceViewModel;

// An upper limit, not a delay: a wait returns as soon as its condition holds, so only a failing
// test takes this long.
constexpr int wait_ms = 10000;

// A pane of 300 × 200 with a terminal widget under its layers.
class PaneLayers : public ::testing::Test {
 protected:
  // The terminal is made before the pane is shown, so it becomes visible with it. Layers added
  // later by a test have to be shown by themselves.
  void SetUp() override {
    pane.resize(300, 200);
    terminal = new QWidget(&pane);
    terminal->setGeometry(pane.rect());
    pane.show();
  }

  // Layers are in no layout here, so each needs its size set by hand. Raising it puts it above the
  // terminal, without which the click tests would prove nothing.
  template <typename Layer>
  Layer* fullPane(Layer* layer) {
    layer->setGeometry(pane.rect());
    layer->raise();
    return layer;
  }

  // Milliseconds until `layer` reaches `opacity`.
  static qint64 fadeTime(const FadingLayer& layer, qreal opacity) {
    // The wait processes events, which is what moves the animation on. Comparing for equality is
    // sound because an animation ends exactly on its end value. The check is an EXPECT because an
    // ASSERT can't be used in a function that returns a value.
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(QTest::qWaitFor([&] { return layer.opacity() == opacity; }, 5000));
    return clock.elapsed();
  }

  QWidget pane;
  QWidget* terminal = nullptr;
};

TEST_F(PaneLayers, BellBorderFadesInOverAThirdOfASecondAndLetsClicksThrough) {
  auto* const bell = fullPane(new BellBorderOverlay(&pane));
  EXPECT_FALSE(bell->isVisible());
  bell->setBell(true);
  // The clock starts only after the fade has been started, so the measured time may fall a little
  // short: 300 - 17 accepts 283 ms and more. There is no upper bound, since a busy machine may
  // take longer.
  EXPECT_GE(fadeTime(*bell, 1), 300 - 17);
  EXPECT_TRUE(bell->isVisible());
  // childAt passes over widgets that are transparent for mouse events, so it finds the terminal
  // although the bell lies above it, both on the border and in the middle.
  EXPECT_EQ(pane.childAt(1, 1), terminal);
  EXPECT_EQ(pane.childAt(150, 100), terminal);
  // Drawn 3 points inside the edge, at half the bell's yellow.
  const QImage shot = bell->grab().toImage();
  // In 300 × 200 the last pixel is (299, 199), so a border of 3 covers columns 0 to 2 and rows 197
  // to 199. (2, 100) and (150, 197) are the innermost pixels of the left and bottom edges.
  for (const QPoint inside : {QPoint(0, 0), QPoint(2, 100), QPoint(299, 199), QPoint(150, 197)}) {
    const QColor colour = shot.pixelColor(inside);
    // 8 bits a channel, premultiplied: within one step of the exact blend.
    EXPECT_EQ(colour.red(), 255) << inside.x() << "," << inside.y();
    // Premultiplied storage loses precision: 204 at alpha 128 is kept as 204 × 128 / 255, about
    // 102, and reads back as 102 × 255 / 128, about 203.
    EXPECT_NEAR(colour.green(), 204, 2) << inside.x() << "," << inside.y();
    EXPECT_EQ(colour.blue(), 0) << inside.x() << "," << inside.y();
    EXPECT_NEAR(colour.alpha(), 128, 1) << inside.x() << "," << inside.y();
  }
  // Column 3 is the first one past the border and has to be fully clear.
  EXPECT_EQ(shot.pixelColor(3, 100).alpha(), 0);
  bell->setBell(false);
  EXPECT_GE(fadeTime(*bell, 0), 300 - 17);
  // setOpacity hides the layer once its opacity is 0, so the end of the fade is also the end of
  // its visibility.
  EXPECT_FALSE(bell->isVisible());
}

TEST_F(PaneLayers, HighlightFadesInBreathesWhileOnAndSettlesWhenOff) {
  auto* const highlight = fullPane(new HighlightOverlay(&pane));
  EXPECT_FALSE(highlight->isVisible());
  EXPECT_FALSE(highlight->pulsing());
  highlight->setHighlighted(true);
  EXPECT_TRUE(highlight->pulsing());
  // Same slack as for the bell: 400 - 17 accepts 383 ms and more.
  EXPECT_GE(fadeTime(*highlight, 1), 400 - 17);
  EXPECT_EQ(pane.childAt(150, 100), terminal);
  // One breath spans 0.8 s: within two the border passes near both ends,
  // even when a loaded machine leaves gaps between the samples.
  qreal low = 1, high = 0;
  QElapsedTimer clock;
  clock.start();
  // 1700 ms is a little over two breaths of 800 ms. The short wait in the loop keeps the event
  // loop turning, without which the pulse would stand still and each sample would be the same.
  while (clock.elapsed() < 1700) {
    low = std::min(low, highlight->borderOpacity());
    high = std::max(high, highlight->borderOpacity());
    QTest::qWait(5);
  }
  EXPECT_LT(low, 0.6);
  EXPECT_GT(high, 0.95);
  highlight->setHighlighted(false);
  EXPECT_FALSE(highlight->pulsing());
  EXPECT_GE(fadeTime(*highlight, 0), 400 - 17);
  // Off means back at the resting opacity, not wherever the breath happened to be when it was
  // stopped.
  EXPECT_DOUBLE_EQ(highlight->borderOpacity(), 0.55);
}

TEST_F(PaneLayers, FailureScreensShowTheirMessageAsOneParagraphWrappedAt350) {
  for (const FailureScreen failure : {FailureScreen::initializationError, FailureScreen::rendererUnhealthy}) {
    SurfaceErrorView screen(failure, Qt::black, nullptr);
    screen.resize(800, 400);
    screen.show();
    const QLabel& message = screen.message();
    const QString stored = QString::fromUtf8(vorlix::ui::failureMessage(failure));
    // Exactly one line break is required first, so that replacing it by a space below is known to
    // join two parts into one paragraph.
    ASSERT_EQ(stored.count(QLatin1Char('\n')), 1);
    EXPECT_EQ(message.text(), QString(stored).replace(QLatin1Char('\n'), QLatin1Char(' ')));
    EXPECT_LE(message.width(), 350);
    // More than twice the line height less one means at least two full lines. The screen is 800
    // wide, so the wrapping comes from the message's own limit of 350.
    EXPECT_GT(message.height(), 2 * message.fontMetrics().height() - 1) << "wraps onto more lines";
  }
  // The first 34 characters are the whole first sentence, full stop included.
  EXPECT_EQ(failureMessage(FailureScreen::initializationError).substr(0, 34), "The terminal failed to initialize.");
}

TEST_F(PaneLayers, ReturnInTheReadonlyExplanationDisablesAndCloses) {
  int disabled = 0;
  auto* const popover = new ReadonlyPopoverView([&] { ++disabled; }, &pane);
  popover->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(popover));
  // The explanation wraps without being cut: every label has its height.
  for (const QLabel* label : popover->findChildren<QLabel*>()) {
    // heightForWidth gives the height the wrapped text needs at the label's present width; a
    // smaller label would cut off its last line.
    if (label->wordWrap()) {
      EXPECT_GE(label->height(), label->heightForWidth(label->width())) << label->text().toStdString();
    }
  }
  EXPECT_TRUE(popover->disableButton().isDefault());
  // Taken before the key press, since the popover is deleted after closing and the plain pointer
  // can't tell. The callback is checked at once, the deletion only after a wait.
  QPointer<ReadonlyPopoverView> alive(popover);
  QTest::keyClick(popover, Qt::Key_Return);
  EXPECT_EQ(disabled, 1);
  EXPECT_TRUE(QTest::qWaitFor([&] { return alive.isNull(); }, wait_ms));
}

TEST_F(PaneLayers, ReadonlyBadgeSitsTopRightAndOpensItsExplanation) {
  int disabled = 0;
  auto* const badge = new ReadonlyBadge([&] { ++disabled; }, &pane);
  badge->show();
  badge->place();
  // QRect's right edge is left + width - 1, so a margin of 8 in a pane 300 wide puts the badge's
  // last column at 291.
  EXPECT_EQ(badge->geometry().topRight(), QPoint(300 - 8 - 1, 8));
  EXPECT_EQ(badge->accessibleName(), QStringLiteral("Read-only terminal"));
  // Unlike the fading layers, the badge has to be found by the hit test, or it could not be
  // clicked.
  EXPECT_EQ(pane.childAt(badge->geometry().center()), badge);
  vorlix::ui::testing::hover(*badge, true);
  EXPECT_EQ(badge->cursor().shape(), Qt::PointingHandCursor);
  QTest::mouseClick(badge, Qt::LeftButton);
  ASSERT_NE(badge->popover(), nullptr);
  EXPECT_TRUE(badge->popover()->isVisible());
  badge->popover()->disableButton().click();
  EXPECT_EQ(disabled, 1);
  badge->hide();
}

// A pane running /bin/sh in a window of its own.
class PaneOverlays : public ::testing::Test {
 protected:
  // The pane must really hold the keyboard focus before a test starts, because the dimming depends
  // on it. A failed ASSERT here keeps the test body from running.
  void SetUp() override {
    app = vorlix::testing::makeApp(folder, "");
    model = vorlix::testing::makeShellPane(*app);
    ASSERT_NE(model->surface(), nullptr);
    auto* const layout = new QVBoxLayout(&window);
    view = new SurfaceView(model);
    layout->addWidget(view);
    window.resize(480, 320);
    window.show();
    window.activateWindow();
    view->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == view; }, wait_ms));
  }

  // The view goes first, which also takes it out of the window's children, so the window won't
  // delete it again. The weak pointer then shows whether anything still holds the model after the
  // posted work has run.
  void TearDown() override {
    delete view;
    view = nullptr;
    const std::weak_ptr<SurfaceViewModel> closed = model;
    model.reset();
    queue.runPosted();
    // Gone before the queue, which frees its surface.
    EXPECT_TRUE(closed.expired());
  }

  SurfaceOverlays& overlays() const { return *SurfaceOverlays::of(*view); }
  std::vector<std::string> names() const { return overlayNames(*view); }

  // Members are destroyed in reverse order: the window, the model and the app go before the queue,
  // and the folder goes last. Keep this order when adding members.
  vorlix::testing::TemporaryFolder folder;
  vorlix::ui::QtMainQueue queue;
  std::shared_ptr<vorlix::App> app;
  std::shared_ptr<SurfaceViewModel> model;
  QWidget window;
  SurfaceView* view = nullptr;
};

TEST_F(PaneOverlays, LayersFollowThePaneAndStackInOrderAboveTheCanvas) {
  EXPECT_EQ(names(), std::vector<std::string>{"terminal"});
  // Remembered while no layer shows, to compare with the hit test at the same point once they do.
  const QWidget* const beneath = view->childAt(20, 20);
  model->bell.set(true);
  model->highlighted.set(true);
  model->keyTables.set({"a"});
  model->healthy.set(false);
  EXPECT_EQ(names(), (std::vector<std::string>{"terminal", "keyStateIndicator", "bellBorder", "highlight", "failure"}));
  ASSERT_NE(overlays().failureScreen(), nullptr);
  // Qt keeps child widgets in stacking order, bottom first, and raise() moves one to the end. A
  // smaller index therefore means further down. The reference follows later changes to the list.
  const QObjectList& children = view->children();
  const auto at = [&](const QObject* child) { return children.indexOf(child); };
  EXPECT_LT(at(view->canvas()), at(&overlays().keyStateIndicator()));
  EXPECT_LT(at(&overlays().keyStateIndicator()), at(&overlays().bellBorder()));
  EXPECT_LT(at(&overlays().bellBorder()), at(&overlays().highlight()));
  EXPECT_LT(at(&overlays().highlight()), at(overlays().failureScreen()));
  // Clicks beside the capsule reach the terminal through every layer.
  EXPECT_EQ(view->childAt(20, 20), beneath);
  model->healthy.set(true);
  EXPECT_EQ(overlays().failureScreen(), nullptr);
}

TEST_F(PaneOverlays, ASplitPaneDimsWhenNeitherFocusedNorLastFocused) {
  overlays().setSplit(true);
  EXPECT_FALSE(overlays().layout().has(vorlix::OverlayLayer::dimming)) << "focused";
  // Focus is moved to a sibling in the same window, so the pane loses the focus while its window
  // stays active.
  auto* const other = new QWidget(&window);
  other->setFocusPolicy(Qt::StrongFocus);
  other->show();
  other->setFocus();
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == other; }, wait_ms));
  EXPECT_TRUE(overlays().dimming().isVisible());
  EXPECT_NEAR(overlays().layout().dimmingOpacity, 0.15, 1e-9);
  EXPECT_NE(view->childAt(20, 20), &overlays().dimming());
  // Being the last focused pane is enough to stay bright, even though the focus is still
  // elsewhere.
  overlays().setLastFocused(true);
  EXPECT_FALSE(overlays().dimming().isVisible());
}

TEST_F(PaneOverlays, WindowFocusFollowsTheWindowsActivation) {
  EXPECT_TRUE(overlays().windowFocused());
  // Sent straight to the view, the events are handled before sendEvent returns, and the test
  // doesn't depend on a window manager changing the real activation.
  QEvent deactivate(QEvent::WindowDeactivate);
  QApplication::sendEvent(view, &deactivate);
  EXPECT_FALSE(overlays().windowFocused());
  QEvent activate(QEvent::WindowActivate);
  QApplication::sendEvent(view, &activate);
  EXPECT_TRUE(overlays().windowFocused());
  // Without secure input on Linux, neither changes what the pane shows.
  EXPECT_EQ(names(), std::vector<std::string>{"terminal"});
}

TEST_F(PaneOverlays, TheReadonlyBadgesDisableLeavesReadonlyMode) {
  ASSERT_TRUE(vorlix::performSurfaceAction(*model, "toggleReadonly:"));
  // The test waits for the published value rather than expecting it when the action returns. Once
  // it has changed, the layers are expected to match without a further wait.
  ASSERT_TRUE(QTest::qWaitFor([&] { return model->readonly.get(); }, wait_ms));
  EXPECT_EQ(names(), (std::vector<std::string>{"terminal", "readonlyBadge"}));
  ReadonlyBadge& badge = overlays().readonlyBadge();
  EXPECT_TRUE(badge.isVisible());
  EXPECT_EQ(view->childAt(badge.geometry().center()), &badge);
  QTest::mouseClick(&badge, Qt::LeftButton);
  ASSERT_NE(badge.popover(), nullptr);
  QTest::keyClick(badge.popover(), Qt::Key_Return);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !model->readonly.get(); }, wait_ms));
  EXPECT_FALSE(badge.isVisible());
  EXPECT_EQ(names(), std::vector<std::string>{"terminal"});
}

// Counts the presses that reach a widget itself.
class PressCounter final : public QObject {
 public:
  explicit PressCounter(QObject& watched) { watched.installEventFilter(this); }
  int presses = 0;

 protected:
  // Returning false lets the event go on to the widget, so counting doesn't change what the press
  // does.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonPress) ++presses;
    return false;
  }
};

TEST_F(PaneOverlays, TheBarsTakeTheirSlotsAndOnlyTheFindBarTakesClicks) {
  const QWidget* const beneath = view->childAt(20, 20);
  model->setProgressReport(vorlix::Action::ProgressReport{vorlix::Action::ProgressReport::State::set, 50});
  model->childExitedMessage.set(vorlix::ChildExitedMessage{"Process exited.", vorlix::ChildExitedMessage::Level::error});
  model->setSearchState(std::make_shared<vorlix::SearchState>());
  EXPECT_EQ(names(), (std::vector<std::string>{"terminal", "progressBar", "bottomBars", "searchBar"}));
  ASSERT_NE(overlays().searchBar(), nullptr);
  // Good only while the search is open; the bar is taken away by closeSearch further down.
  SurfaceSearchOverlay& search = *overlays().searchBar();
  EXPECT_TRUE(QTest::qWaitFor([&] { return search.fieldFocused(); }, wait_ms));
  const QObjectList& children = view->children();
  const auto at = [&](const QObject* child) { return children.indexOf(child); };
  EXPECT_LT(at(view->canvas()), at(&overlays().progressBar()));
  EXPECT_LT(at(&overlays().progressBar()), at(&overlays().childExitedBar()));
  EXPECT_LT(at(&overlays().childExitedBar()), at(&search));
  EXPECT_LT(at(&search), at(&overlays().bellBorder()));
  EXPECT_EQ(overlays().progressBar().geometry(), QRect(0, 0, view->width(), 2));
  ChildExitedMessageBar& exited = overlays().childExitedBar();
  // The bar has to reach its resting place first, or the positions checked below would be those of
  // a bar still moving.
  ASSERT_TRUE(QTest::qWaitFor([&] { return exited.geometry() == exited.restingGeometry(); }, wait_ms));
  // QRect's bottom is top + height - 1, so a bar flush with the lower edge ends at height - 1.
  EXPECT_EQ(exited.geometry().bottom(), view->height() - 1);
  EXPECT_EQ(view->childAt(1, 1), beneath);
  EXPECT_EQ(view->childAt(exited.geometry().center()), beneath);
  EXPECT_EQ(view->childAt(search.geometry().center()), &search.field());
  // Closing the search takes its bar away.
  model->closeSearch();
  EXPECT_EQ(overlays().searchBar(), nullptr);
  EXPECT_EQ(names(), (std::vector<std::string>{"terminal", "progressBar", "bottomBars"}));
}

TEST_F(PaneOverlays, ThePointerOverTheExitedBarClearsItAndItsClicksReachThePane) {
  model->childExitedMessage.set(vorlix::ChildExitedMessage{"Process exited.", vorlix::ChildExitedMessage::Level::error});
  ChildExitedMessageBar& exited = overlays().childExitedBar();
  ASSERT_TRUE(QTest::qWaitFor([&] { return exited.geometry() == exited.restingGeometry(); }, wait_ms));
  // Events sent to the window pass through Qt's own search for the widget under the pointer. Sent
  // to a widget directly, they would skip the very routing this test is about.
  QWindow* const screen = window.windowHandle();
  const QPoint onBar = view->mapTo(&window, exited.geometry().center());
  QTest::mouseMove(screen, onBar);
  EXPECT_TRUE(QTest::qWaitFor([&] { return exited.hovered(); }, wait_ms));
  QTest::mouseMove(screen, view->mapTo(&window, QPoint(20, 20)));
  EXPECT_TRUE(QTest::qWaitFor([&] { return !exited.hovered(); }, wait_ms));
  PressCounter pressed(*view);
  // The press lands in the middle of the bar, yet the view's own filter has to see it, and only
  // once.
  QTest::mouseClick(screen, Qt::LeftButton, {}, onBar);
  EXPECT_EQ(pressed.presses, 1);
}

}  // namespace
