/*
 * Posts inspector notices to a pane and checks what follows in its model, its widgets' geometry
 * and the keyboard focus. The fixture puts the surface view, its scroller and the
 * InspectableSurface in an active window, over a queue that is run by hand. Layout can therefore
 * be checked right after a notice, while focus can be checked only after settle().
 */
#include "ui/terminal/splits/InspectableSurface.h"

#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <any>
#include <optional>
#include <string>
#include <vector>

#include "base/NotificationCenter.h"
#include "bridge/ActionNames.h"
#include "bridge/SurfaceViewModel.h"
#include "terminal/testing/TerminalWindows.h"
#include "ui/surface/InspectorView.h"
#include "ui/surface/SurfaceRepresentable.h"
#include "ui/surface/SurfaceScrollView.h"
#include "ui/surface/SurfaceView.h"

namespace vorlix::ui {
namespace {

constexpr int wait_ms = 10000;

// One pane of a headless core as its split shows it, in a window of its
// own, offscreen: its inspector is the plain widget of a display without
// OpenGL.
class InspectableSurfaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pane = windows.pane();
    ASSERT_NE(pane->surface(), nullptr);
    surfaceView = new SurfaceView(pane);
    wrapper = SurfaceRepresentable::make({}, surfaceView);
    inspectable = new InspectableSurface(*windows.app, pane, wrapper, &window);
    inspectable->setGeometry(0, 0, 400, 300);
    window.resize(400, 300);
    window.show();
    window.activateWindow();
    // The focus checks need this: a widget has the keyboard focus only while its window is the
    // active one.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, wait_ms));
  }

  void TearDown() override {
    // The widget goes first, then the test's hold on the pane; draining the queue last runs the
    // tasks they left while the windows still exist.
    delete inspectable;
    pane.reset();
    windows.queue.runUntilIdle();
  }

  void notice(const SurfaceViewModel& from, std::optional<std::any> mode) {
    UserInfo info;
    // Without a mode the key is left out altogether, which is a different case from a value of the
    // wrong type.
    if (mode) info.set(std::string(UserInfoKeys::mode), *mode);
    NotificationCenter::shared().post(Notifications::didControlInspector, &from, info);
  }

  // Runs the hand-overs queued, the focus hand-over's delays included.
  void settle() {
    windows.queue.runUntilIdle();
    // The first run starts the hand-overs, the clock then passes the delays they set, and the last
    // run takes what has become due.
    windows.queue.advance(std::chrono::seconds(1));
    windows.queue.runUntilIdle();
  }

  // Declared first and so destroyed last, after the window and the pane made from it.
  testing::TerminalWindows windows;
  std::shared_ptr<SurfaceViewModel> pane;
  QWidget window;
  SurfaceView* surfaceView = nullptr;
  SurfaceScrollView* wrapper = nullptr;
  InspectableSurface* inspectable = nullptr;
};

TEST_F(InspectableSurfaceTest, TheNoticesModeShowsHidesOrTogglesTheInspector) {
  struct Step {
    const char* name;
    std::optional<std::any> mode;
    bool shownAfter;
  };
  // The order matters, as each row starts from the state the one before it left. The unknown,
  // missing and mistyped modes come while the inspector shows, so a notice wrongly taken as a hide
  // or a toggle would fail the row.
  const std::vector<Step> steps = {
      {"toggle on a pane without it", std::int32_t(NIMBREL_INSPECTOR_TOGGLE), true},
      {"toggle again", std::int32_t(NIMBREL_INSPECTOR_TOGGLE), false},
      {"show", std::int32_t(NIMBREL_INSPECTOR_SHOW), true},
      {"show twice", std::int32_t(NIMBREL_INSPECTOR_SHOW), true},
      {"an unknown mode", std::int32_t(3), true},
      {"no mode", std::nullopt, true},
      {"a mode of another type", std::string("2"), true},
      {"hide", std::int32_t(NIMBREL_INSPECTOR_HIDE), false},
      {"hide twice", std::int32_t(NIMBREL_INSPECTOR_HIDE), false},
  };
  for (const Step& step : steps) {
    notice(*pane, step.mode);
    EXPECT_EQ(pane->inspectorVisible.get(), step.shownAfter) << step.name;
    // Checked without settle(): the model and the widget both change while the notice is being
    // posted.
    EXPECT_EQ(inspectable->inspector() != nullptr, step.shownAfter) << step.name;
  }

  // The steps end with this pane's inspector hidden, so a show notice from another pane would be
  // noticed if it reached this one.
  const std::shared_ptr<SurfaceViewModel> other = windows.pane();
  notice(*other, std::int32_t(NIMBREL_INSPECTOR_SHOW));
  EXPECT_FALSE(pane->inspectorVisible.get());
  EXPECT_EQ(inspectable->inspectorState(), "hidden");
}

TEST_F(InspectableSurfaceTest, TheInspectorTakesTheLowerPartAndTheFocusAndGivesThemBack) {
  // The terminal starts with the focus, so that both its loss and its return can be seen.
  surfaceView->setFocus();
  ASSERT_TRUE(surfaceView->hasFocus());
  EXPECT_EQ(wrapper->geometry(), QRect(0, 0, 400, 300));

  notice(*pane, std::int32_t(NIMBREL_INSPECTOR_TOGGLE));
  // Without OpenGL the inspector is the widget that says so.
  EXPECT_EQ(inspectable->inspectorState(), "unavailable");
  auto* const message = dynamic_cast<QLabel*>(inspectable->inspector());
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(message->text(), inspectorUnavailableText());
  EXPECT_EQ(inspectable->split(), 0.5);
  const QRect top = wrapper->geometry();
  const QRect bottom = message->geometry();
  EXPECT_EQ(top.top(), 0);
  // Half of the 300 pixels is 150, with one pixel of slack.
  EXPECT_NEAR(top.height(), 150, 1);
  EXPECT_GT(bottom.top(), top.bottom());
  // geometry() is relative to a widget's own parent, so mapping to the InspectableSurface is what
  // proves that the terminal starts at its top and the inspector ends at its bottom, 300.
  EXPECT_EQ(wrapper->mapTo(inspectable, QPoint(0, 0)), QPoint(0, 0));
  EXPECT_NEAR(message->mapTo(inspectable, QPoint(0, bottom.height())).y(), 300, 1);

  settle();
  EXPECT_TRUE(message->hasFocus());
  EXPECT_FALSE(surfaceView->hasFocus());

  notice(*pane, std::int32_t(NIMBREL_INSPECTOR_TOGGLE));
  EXPECT_EQ(inspectable->inspectorState(), "hidden");
  // The full height is back before settle(), as only the focus waits for the queue.
  EXPECT_EQ(wrapper->geometry(), QRect(0, 0, 400, 300));
  settle();
  EXPECT_TRUE(surfaceView->hasFocus());
}

}  // namespace
}  // namespace vorlix::ui
