/*
 * Feeds the panel voice states by hand and watches its visibility and the number of dismissals.
 * The same count of one must come out whether a state closes it, the widget is closed directly, or
 * the owner destroys it from inside the callback. A last test fixes its place, flags and label.
 */
#include "ui/agent/WakeWindow.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QLabel>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace vorlix::ui {
namespace {

using State = AgentVoiceController::InputState;

// Drops the panels the wake windows handed to deleteLater.
void flushDeletions() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

TEST(WakeWindow, ClosesOnceTheStateSaysTheRecordingIsOver) {
  struct Case {
    const char* what;
    State current;
    std::vector<State> later;
    // How many of the later states it stays open for.
    std::size_t openFor;
  };
  // In the first row the recording keeps it open and the idle after it closes it, so it stays open
  // for one state. A window that begins with a recording closes at the first idle, while one that
  // begins unavailable waits for a later state.
  const Case cases[] = {
      {"idle, recording, idle", State::idle(), {State::recording(), State::idle()}, 1},
      {"recording, idle", State::recording(), {State::idle()}, 0},
      {"unavailable stays", State::unavailable(), {}, 0},
      {"unavailable, then denied", State::unavailable(), {State::denied("The microphone is off.")}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Published<State> voice(c.current);
    int dismissals = 0;
    WakeWindow wake([&] { ++dismissals; }, voice);
    ASSERT_NE(wake.window(), nullptr);
    EXPECT_TRUE(wake.window()->isVisible()) << "the replayed state never closes it";
    for (std::size_t i = 0; i < c.later.size(); ++i) {
      voice.set(c.later[i]);
      EXPECT_EQ(wake.window()->isVisible(), i < c.openFor) << "after state " << i;
      EXPECT_EQ(dismissals, i < c.openFor ? 0 : 1);
    }
    // With no closing state in the row there is no dismissal to count, so the check below would
    // not hold.
    if (c.later.size() == c.openFor) continue;
    // A whole round of recording and idle, which would close a window that still listened.
    voice.set(State::recording());
    voice.set(State::idle());
    EXPECT_EQ(dismissals, 1) << "states after closing change nothing";
  }
  // Each wake window went with its pass of the loop and left its panel to a deferred delete; no
  // event loop runs here to carry it out.
  flushDeletions();
}

TEST(WakeWindow, ClosingFromOutsideDismissesOnceAndEndsTheStates) {
  Published<State> voice(State::idle());
  int dismissals = 0;
  WakeWindow wake([&] { ++dismissals; }, voice);
  // Closes the widget and not the wake window, so the dismissal can come from the close event
  // alone. The later wake.close() finds it already dismissed.
  wake.window()->close();
  EXPECT_EQ(dismissals, 1);
  voice.set(State::recording());
  voice.set(State::idle());
  wake.close();
  EXPECT_EQ(dismissals, 1);
  flushDeletions();
}

TEST(WakeWindow, TheOwnerMayDropItWhenItGoes) {
  Published<State> voice(State::recording());
  std::unique_ptr<WakeWindow> wake;
  int dismissals = 0;
  // The callback takes the pointer by reference, since it is filled only after the callback is
  // made. It then destroys the wake window while voice.set() and the close are still on the stack.
  wake = std::make_unique<WakeWindow>(
      [&] {
        ++dismissals;
        wake.reset();
      },
      voice);
  voice.set(State::idle());
  EXPECT_EQ(wake, nullptr);
  EXPECT_EQ(dismissals, 1);
  flushDeletions();
}

TEST(WakeWindow, FloatsTwentyPixelsFromTheTopRightWithoutTakingTheFocus) {
  // 1440 - 320 - 20 = 1100. On a screen that starts at (1920, 30) the origin is added: 1920 + 1440
  // - 340 = 3020 and 30 + 20 = 50.
  EXPECT_EQ(WakeWindow::placement(QRect(0, 0, 1440, 900)), QPoint(1100, 20));
  EXPECT_EQ(WakeWindow::placement(QRect(1920, 30, 1440, 870)), QPoint(3020, 50));

  // An unavailable state that is there from the start does not close the panel, so it stays up for
  // the checks.
  Published<State> voice(State::unavailable());
  WakeWindow wake([] {}, voice);
  QWidget* const panel = wake.window();
  EXPECT_EQ(panel->pos(), WakeWindow::placement(QGuiApplication::primaryScreen()->availableGeometry()));
  EXPECT_EQ(panel->size(), QSize(320, 80));
  const Qt::WindowFlags flags = panel->windowFlags();
  for (const Qt::WindowType flag :
       {Qt::Tool, Qt::FramelessWindowHint, Qt::WindowDoesNotAcceptFocus, Qt::WindowStaysOnTopHint}) {
    EXPECT_TRUE(flags.testFlag(flag)) << flag;
  }
  EXPECT_FALSE(panel->isActiveWindow());
  const auto* const label = panel->findChild<QLabel*>();
  ASSERT_NE(label, nullptr);
  // The text and the frame are written out instead of taken from the code, so a change to either
  // shows here.
  EXPECT_EQ(label->text(), QStringLiteral("Listening\u2026 (say a command, e.g. \"run the tests\")"));
  EXPECT_EQ(label->geometry(), QRect(12, 28, 296, 40));
  EXPECT_TRUE(label->wordWrap());
  wake.close();
  flushDeletions();
}

}  // namespace
}  // namespace vorlix::ui
