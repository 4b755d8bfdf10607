/*
 * Runs the fullscreen styles against a real Qt main window through the adapter and checks what
 * becomes of that window. The fixture shows the frame, records its geometry and flags as the state
 * to come back to, and collects the enter and exit notices. A style test makes a style for one
 * mode, enters, lets the event loop run until a notice or the style itself reports the change, and
 * compares the window with the record after exit or close. The remaining tests look at the
 * adapter's own signals and at which windows it accepts.
 */
#include "ui/kit/FullscreenWindowAdapter.h"

#include <memory>
#include <string>
#include <vector>

#include <QtGui/QScreen>
#include <QtTest/QTest>
#include <QtWidgets/QDialog>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QVBoxLayout>

#include <gtest/gtest.h>

#include "base/FullscreenStyle.h"
#include "base/NotificationCenter.h"
#include "base/PresentationOptions.h"
#include "ui/kit/QtMainQueue.h"
#include "ui/kit/TabStrip.h"

namespace {

using namespace vorlix;
using vorlix::ui::FullscreenWindowAdapter;

// A terminal window's frame: a menu bar, a title area holding the tab strip,
// and the content below.
class Frame final : public QMainWindow {
 public:
  Frame() {
    menuBar()->addMenu(QStringLiteral("Shell"));
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    auto* title_area = new QWidget(central);
    (new QVBoxLayout(title_area))->addWidget(new ui::TabStrip(title_area));
    layout->addWidget(title_area);
    content = new QWidget(central);
    // A plain QWidget takes no focus by default; without this policy the setFocus() in SetUp would
    // do nothing and the focus check after entering would be empty.
    content->setFocusPolicy(Qt::StrongFocus);
    layout->addWidget(content);
    setCentralWidget(central);
    resize(640, 400);
    move(60, 50);
  }

  QWidget* content;
};

class FullscreenWindowAdapterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    frame.show();
    // The geometry and flags are recorded only after the window is exposed, since the window
    // manager may still place or size it while it is being shown.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    frame.content->setFocus();
    geometry = frame.geometry();
    flags = frame.windowFlags();
    for (const std::string_view notice : {fullscreenDidEnterNotice, fullscreenDidExitNotice}) {
      tokens.push_back(NotificationCenter::shared().addObserver(
          notice, nullptr, [this](const Notification& n) { notices.emplace_back(n.name); }));
    }
  }

  void TearDown() override {
    // The centre is shared and outlives each test, while the observers capture the fixture; one
    // left behind would write into a destroyed `notices`.
    for (const ObserverToken token : tokens) NotificationCenter::shared().removeObserver(token);
  }

  std::unique_ptr<FullscreenStyle> make(FullscreenMode mode) { return mode.makeStyle(window); }

  // Members are destroyed in reverse order, so the queue is there before the frame and the adapter
  // and goes after both, and the adapter goes before the frame it wraps.
  ui::QtMainQueue queue;
  Frame frame;
  std::shared_ptr<FullscreenWindowAdapter> window = std::make_shared<FullscreenWindowAdapter>(&frame, WindowId{1});
  QRect geometry;
  Qt::WindowFlags flags;
  std::vector<std::string> notices;
  std::vector<ObserverToken> tokens;
};

TEST_F(FullscreenWindowAdapterTest, NonNativeFullscreenCoversTheScreenFramelessAndExitRestoresTheWindow) {
  const std::unique_ptr<FullscreenStyle> style = make(FullscreenMode::nonNative);
  style->enter();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !notices.empty(); }));
  EXPECT_TRUE(frame.windowFlags().testFlag(Qt::FramelessWindowHint));
  // This mode covers the screen by geometry and the frameless flag alone; the window manager's
  // fullscreen state stays off.
  EXPECT_FALSE(frame.isFullScreen());
  EXPECT_EQ(frame.geometry(), frame.screen()->geometry());
  EXPECT_TRUE(frame.menuBar()->isHidden());
  EXPECT_TRUE(ui::titlebarView(frame)->isHidden());
  // Qt hides a widget when its window flags change, so the frame must have been shown again and
  // its content must still hold the focus.
  EXPECT_TRUE(frame.isVisible());
  EXPECT_EQ(frame.focusWidget(), frame.content);

  style->exit();
  QTest::qWait(0);
  EXPECT_EQ(frame.windowFlags(), flags);
  EXPECT_EQ(frame.geometry(), geometry);
  EXPECT_FALSE(frame.menuBar()->isHidden());
  EXPECT_FALSE(ui::titlebarView(frame)->isHidden());
  EXPECT_TRUE(frame.isVisible());
  EXPECT_EQ(notices, (std::vector<std::string>{std::string(fullscreenDidEnterNotice), std::string(fullscreenDidExitNotice)}));
}

TEST_F(FullscreenWindowAdapterTest, TheVisibleMenuStyleKeepsTheMenuBar) {
  const std::unique_ptr<FullscreenStyle> style = make(FullscreenMode::nonNativeVisibleMenu);
  style->enter();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !notices.empty(); }));
  EXPECT_FALSE(frame.menuBar()->isHidden());
  EXPECT_TRUE(ui::titlebarView(frame)->isHidden());
  style->exit();
}

TEST_F(FullscreenWindowAdapterTest, ClosingTheWindowEndsNonNativeFullscreenAndItsHolds) {
  const std::unique_ptr<FullscreenStyle> style = make(FullscreenMode::nonNativePaddedNotch);
  style->enter();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !notices.empty(); }));
  EXPECT_EQ(PresentationOptions::shared().holders(PresentationOption::autoHideMenuBar), 1);
  // The style is still alive and exit() is not called, so the closing alone has to end fullscreen,
  // release both holds and put the flags back.
  frame.close();
  EXPECT_FALSE(style->isFullscreen());
  EXPECT_EQ(PresentationOptions::shared().holders(PresentationOption::autoHideMenuBar), 0);
  EXPECT_EQ(PresentationOptions::shared().holders(PresentationOption::autoHideDock), 0);
  EXPECT_EQ(frame.windowFlags(), flags);
}

TEST_F(FullscreenWindowAdapterTest, NativeFullscreenIsTheWindowManagersAndExitRestoresTheGeometry) {
  const std::unique_ptr<FullscreenStyle> style = make(FullscreenMode::native);
  ASSERT_NE(style, nullptr);
  style->enter();
  // The window manager makes this change in its own time, so the test waits for the state, not for
  // a fixed number of event loop turns.
  ASSERT_TRUE(QTest::qWaitFor([&] { return style->isFullscreen(); }));
  EXPECT_EQ(notices, std::vector<std::string>{std::string(fullscreenDidEnterNotice)});
  EXPECT_EQ(frame.windowFlags(), flags);
  style->exit();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !style->isFullscreen(); }));
  EXPECT_EQ(notices.back(), fullscreenDidExitNotice);
  EXPECT_EQ(frame.geometry(), geometry);
  EXPECT_EQ(frame.windowFlags(), flags);
}

TEST_F(FullscreenWindowAdapterTest, ScreenChangesAreFollowedAcrossNewFrameFlags) {
  int changes = 0;
  const Connection counting = window->screenChanged.connect([&] { ++changes; });
  // The signal is emitted by hand, which needs no second screen. The window handle is asked for
  // anew each time, because changing the frame flags can give the widget another one; exactly one
  // more count per emission shows that the new handle is followed and no connection is doubled.
  Q_EMIT frame.windowHandle()->screenChanged(frame.screen());
  EXPECT_EQ(changes, 1);
  window->setChrome({.decorated = false, .menuBarShown = true, .tabStripShown = true});
  ASSERT_TRUE(frame.isVisible());
  Q_EMIT frame.windowHandle()->screenChanged(frame.screen());
  EXPECT_EQ(changes, 2);
  window->setChrome({});
  EXPECT_EQ(frame.windowFlags(), flags);
  Q_EMIT frame.windowHandle()->screenChanged(frame.screen());
  EXPECT_EQ(changes, 3);
}

TEST(FullscreenWindowAdapter, OnlyADecoratedPlainTopLevelCanGoFullscreen) {
  QWidget plain;
  QWidget frameless(nullptr, Qt::FramelessWindowHint);
  QDialog dialog;
  EXPECT_TRUE(FullscreenWindowAdapter(&plain, WindowId{1}).canGoFullscreen());
  // The cast gives both list elements the type QWidget*, without which the list's type could not
  // be deduced.
  for (QWidget* refused : {&frameless, static_cast<QWidget*>(&dialog)}) {
    const auto window = std::make_shared<FullscreenWindowAdapter>(refused, WindowId{2});
    EXPECT_FALSE(window->canGoFullscreen());
    // Refusing fullscreen rules out the native style only; the non-native one is still made for
    // the same window.
    EXPECT_EQ(FullscreenMode(FullscreenMode::native).makeStyle(window), nullptr);
    EXPECT_NE(FullscreenMode(FullscreenMode::nonNative).makeStyle(window), nullptr);
  }
}

}  // namespace
