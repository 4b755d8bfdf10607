/*
 * Sends made-up Qt events to a widget that InspectorInput watches and compares what comes out of
 * the port with expected lines of text. SetUp builds the app, the pane, a recording port over the
 * core's and the watched widget, in that order, since each needs the one before. An event sent to
 * the view runs through the filter before sendEvent returns, and the recorder adds one line to
 * `sent` for each call. Tests mostly read those lines through inputOf, which leaves out what
 * sizing and drawing add.
 */
#include "ui/surface/InspectorInput.h"

#include <gtest/gtest.h>

#include <QtGui/QInputMethodEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QWheelEvent>
#include <QtTest/QTest>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/testing/TemporaryFolder.h"
#include "bridge/App.h"
#include "bridge/SurfaceViewModel.h"
#include "bridge/testing/CoreForTests.h"
#include "bridge/testing/RecordedInspector.h"
#include "ui/kit/QtMainQueue.h"

namespace {

using vorlix::SurfaceViewModel;
using vorlix::ui::InspectorInput;
using Lines = std::vector<std::string>;

constexpr int wait_ms = 10000;
// X11's LockMask, as a key event's native modifiers carry it.
constexpr quint32 capsLocked = 0x2;

// Qt scales its windows by the same variable, so the test can work out the pixels it expects.
// Unset means a scale of one; text that is not a number makes std::stod throw.
double runScale() {
  const char* const factor = std::getenv("QT_SCALE_FACTOR");
  return factor != nullptr ? std::stod(factor) : 1.0;
}

// The input of a headless pane's inspector, taken from a widget 400 × 300
// points in a window of its own (offscreen, there is no OpenGL to draw
// into), its calls kept before they reach the core.
class InspectorInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app = vorlix::testing::makeApp(folder, "");
    vorlix::SurfaceConfiguration configuration;
    configuration.command = "sleep 1000";
    pane = SurfaceViewModel::create(*app, configuration);
    // The port and TearDown's freeing of the inspector both work on this surface, so without it
    // the test body must not run.
    ASSERT_NE(pane->surface(), nullptr);
    port = std::make_unique<vorlix::testing::RecordedInspector>(sent, vorlix::coreInspectorPort(pane));
    view = new QWidget(&window);
    // It holds a reference to the port, which is why the port is made first. No one deletes it by
    // name: it is the view's child and goes with it.
    input = new InspectorInput(*view, *port);
    view->setGeometry(0, 0, 400, 300);
    window.resize(400, 300);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, wait_ms));
    // Resizing and showing the window may already have sent calls, which belong to no test.
    sent.clear();
  }

  void TearDown() override {
    // Left to the window, the view would be deleted after the port, because members are destroyed
    // in reverse order, and its input refers to the port. The inspector is then freed while the
    // pane still holds its surface.
    delete view;
    nimbrel_inspector_free(pane->surface());
    pane.reset();
    // Runs whatever is still posted while the app and its folder exist.
    queue.runPosted();
  }

  // The calls of `send`, the size and drawing ones left out.
  template <typename Send>
  Lines inputOf(Send send) {
    // Cleared first, so that one test can call this many times and each result holds only its own
    // calls.
    sent.clear();
    send();
    Lines input;
    for (const std::string& line : sent) {
      // The prefixes are whole words, so "scroll 0 1 0" is kept although "scale 1 1" is dropped.
      if (!line.starts_with("size") && !line.starts_with("scale") && !line.starts_with("render")) input.push_back(line);
    }
    return input;
  }

  void key(QEvent::Type type, int qtKey, quint32 keycode, Qt::KeyboardModifiers modifiers, quint32 native = 0,
           const QString& text = {}, bool autoRepeat = false) {
    // The keycode goes in as the native scan code, which is what can tell left from right:
    // Qt::Key_Control is the same for both, while 105 is expected as controlRight.
    QKeyEvent event(type, qtKey, modifiers, keycode, 0, native, text, autoRepeat);
    QApplication::sendEvent(view, &event);
  }

  void wheel(QPoint pixels, QPoint angle, Qt::ScrollPhase phase) {
    QWheelEvent event(QPointF(20, 20), QPointF(20, 20), pixels, angle, Qt::NoButton, Qt::NoModifier, phase, false);
    QApplication::sendEvent(view, &event);
  }

  vorlix::testing::TemporaryFolder folder;
  vorlix::ui::QtMainQueue queue;
  std::shared_ptr<vorlix::App> app;
  std::shared_ptr<SurfaceViewModel> pane;
  QWidget window;
  Lines sent;
  std::unique_ptr<vorlix::InspectorPort> port;
  QWidget* view = nullptr;
  InspectorInput* input = nullptr;
};

TEST_F(InspectorInputTest, TheModifierKeysSendTheirOwnPressesAndReleases) {
  struct Case {
    const char* name;
    QEvent::Type type;
    int qtKey;
    quint32 keycode;
    Qt::KeyboardModifiers modifiers;
    quint32 native;
    Lines expected;
  };
  // The last number of a line is the modifiers after the event, while the Qt event carries those
  // before it. Left shift going down comes without a modifier and is sent with 1; going up it
  // comes with shift and is sent with 0. Control pressed under shift gives 2 + 1 = 3. Caps lock
  // follows the lock rather than the key: a press with the lock off turns it on (16), a press with
  // it on is sent as a release, and letting go sends nothing.
  const std::vector<Case> cases = {
      {"left shift down", QEvent::KeyPress, Qt::Key_Shift, 50, Qt::NoModifier, 0, {"key press shiftLeft 1"}},
      {"left shift up", QEvent::KeyRelease, Qt::Key_Shift, 50, Qt::ShiftModifier, 0, {"key release shiftLeft 0"}},
      {"right control with shift held", QEvent::KeyPress, Qt::Key_Control, 105, Qt::ShiftModifier, 0,
       {"key press controlRight 3"}},
      {"super down", QEvent::KeyPress, Qt::Key_Super_L, 133, Qt::NoModifier, 0, {"key press metaLeft 8"}},
      {"caps lock turning on", QEvent::KeyPress, Qt::Key_CapsLock, 66, Qt::NoModifier, 0,
       {"key press capsLock 16"}},
      {"caps lock let go while on", QEvent::KeyRelease, Qt::Key_CapsLock, 66, Qt::NoModifier, capsLocked, {}},
      {"caps lock turning off", QEvent::KeyPress, Qt::Key_CapsLock, 66, Qt::NoModifier, capsLocked,
       {"key release capsLock 0"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(inputOf([&] { key(c.type, c.qtKey, c.keycode, c.modifiers, c.native); }), c.expected) << c.name;
  }
}

TEST_F(InspectorInputTest, AHeldKeySendsOnePressRepeatsAndOneRelease) {
  const Lines sentForKey = inputOf([&] {
    key(QEvent::KeyPress, Qt::Key_Right, 114, Qt::NoModifier);
    // Qt reports a held key as pairs of release and press, both marked as repeats. The releases
    // must vanish and the presses become repeats, so six events give four lines.
    for (int repeat = 0; repeat < 2; ++repeat) {
      key(QEvent::KeyRelease, Qt::Key_Right, 114, Qt::NoModifier, 0, {}, true);
      key(QEvent::KeyPress, Qt::Key_Right, 114, Qt::NoModifier, 0, {}, true);
    }
    key(QEvent::KeyRelease, Qt::Key_Right, 114, Qt::NoModifier);
  });
  EXPECT_EQ(sentForKey, (Lines{"key press arrowRight 0", "key repeat arrowRight 0", "key repeat arrowRight 0",
                               "key release arrowRight 0"}));
}

TEST_F(InspectorInputTest, PrintableTextAndTheInputMethodsCommitAreTyped) {
  // The key comes before its text, and is named by its place on the keyboard, "a", with shift only
  // in the modifiers.
  EXPECT_EQ(inputOf([&] { key(QEvent::KeyPress, Qt::Key_A, 38, Qt::ShiftModifier, 0, QStringLiteral("A")); }),
            (Lines{"key press a 1", "text A"}));
  // Control characters are the key's commands, and a key without a code sends no key.
  EXPECT_EQ(inputOf([&] { key(QEvent::KeyPress, Qt::Key_C, 54, Qt::ControlModifier, 0, QStringLiteral("\x03")); }),
            (Lines{"key press c 2"}));
  EXPECT_EQ(inputOf([&] { key(QEvent::KeyPress, Qt::Key_unknown, 0, Qt::NoModifier, 0, QStringLiteral("é")); }),
            (Lines{"text é"}));

  QInputMethodEvent composing(QStringLiteral("ni"), {});
  QApplication::sendEvent(view, &composing);
  EXPECT_EQ(input->markedText(), QStringLiteral("ni"));
  const Lines committed = inputOf([&] {
    // The event carries the composed "ni" again beside the committed text. Only the committed text
    // is sent, and the marked text still reads "ni" afterwards.
    QInputMethodEvent commit(QStringLiteral("ni"), {});
    commit.setCommitString(QStringLiteral("你"));
    QApplication::sendEvent(view, &commit);
  });
  EXPECT_EQ(committed, (Lines{"text 你"}));
  EXPECT_EQ(input->markedText(), QStringLiteral("ni"));
}

TEST_F(InspectorInputTest, TheWheelSendsPrecisionAndMomentumInItsMods) {
  EXPECT_EQ(inputOf([&] {
              // One notch of a plain wheel, an angle of 120, is one step without mods. Where there
              // are pixels they are used instead of the angle, so 6 is sent, with precision and
              // momentum together in the 7.
              wheel({}, {0, 120}, Qt::NoScrollPhase);
              wheel({0, 6}, {0, 12}, Qt::ScrollMomentum);
            }),
            (Lines{"scroll 0 1 0", "scroll 0 6 7"}));
}

TEST_F(InspectorInputTest, LeftAndRightButtonsMovesAndLeftDragsAreSentInPointsFromTheTop) {
  // The height makes a flipped axis show: counted from the bottom, a y of 10 would come out as
  // 290.
  ASSERT_EQ(view->height(), 300);
  EXPECT_EQ(inputOf([&] {
              QTest::mouseMove(view, QPoint(30, 10));
              QTest::mousePress(view, Qt::LeftButton, Qt::ShiftModifier, QPoint(30, 10));
              QTest::mouseMove(view, QPoint(40, 12));
              QTest::mouseRelease(view, Qt::LeftButton, Qt::ShiftModifier, QPoint(40, 12));
            }),
            (Lines{"pos 30 10", "button press left 1", "pos 40 12", "button release left 1"}));
  // Middle presses and right drags are not the inspector's.
  EXPECT_EQ(inputOf([&] {
              QTest::mousePress(view, Qt::MiddleButton, Qt::NoModifier, QPoint(30, 10));
              QTest::mouseRelease(view, Qt::MiddleButton, Qt::NoModifier, QPoint(30, 10));
              QTest::mousePress(view, Qt::RightButton, Qt::NoModifier, QPoint(30, 10));
              // A move is caused by no button, so the first is NoButton and the held right one
              // stands among the buttons. Built by hand, the event surely says so.
              QMouseEvent drag(QEvent::MouseMove, QPointF(50, 20), view->mapToGlobal(QPointF(50, 20)), Qt::NoButton,
                               Qt::RightButton, Qt::NoModifier);
              QApplication::sendEvent(view, &drag);
              QTest::mouseRelease(view, Qt::RightButton, Qt::NoModifier, QPoint(50, 20));
            }),
            (Lines{"button press right 0", "button release right 0"}));
}

TEST_F(InspectorInputTest, FocusInAndOutReachTheInspector) {
  EXPECT_EQ(inputOf([&] {
              // Sent directly, so that the result does not depend on the window being active.
              QFocusEvent in(QEvent::FocusIn);
              QApplication::sendEvent(view, &in);
              QFocusEvent out(QEvent::FocusOut);
              QApplication::sendEvent(view, &out);
            }),
            (Lines{"focus 1", "focus 0"}));
}

// Run at a scale of one and, registered apart, of two.
TEST_F(InspectorInputTest, TheSizeIsGivenInPixelsWithTheScreensScale) {
  const double ratio = runScale();
  sent.clear();
  // The view is already 400 wide, and a resize to the same size sends no event, so it goes by way
  // of 401.
  view->resize(401, 300);
  view->resize(400, 300);
  ASSERT_FALSE(sent.empty());
  const auto pixels = [&](int points) { return std::to_string(int(points * ratio)); };
  // Only the last two lines belong to the final size. The scale comes before the size: at a scale
  // of two they are "scale 2 2" and "size 800 600".
  EXPECT_EQ(Lines(sent.end() - 2, sent.end()),
            (Lines{"scale " + std::to_string(int(ratio)) + " " + std::to_string(int(ratio)),
                   "size " + pixels(400) + " " + pixels(300)}));
}

}  // namespace
