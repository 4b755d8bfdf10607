/*
 * Checks pointer styles and key-press handlers on live widgets. The pointer tests compare a
 * widget's cursor with the one the cursor table gives for the expected style. The key tests mostly
 * send events straight to a widget and count or record the action's calls; those about passing a
 * key on use a line edit inside a window that counts the presses reaching it. Together they cover
 * a handler that stops a key, one that lets it through and one that deletes its own widget.
 */
#include "ui/kit/Backport.h"

#include <QtCore/QPointer>
#include <QtGui/QKeyEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QVBoxLayout>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ui/kit/Cursor.h"

namespace {

using vorlix::allCursorStyles;
using vorlix::CursorStyle;
using vorlix::cursorStyleName;
using vorlix::KeyModifiers;
using vorlix::ui::allKeyPressPhases;
using vorlix::ui::BackportKeyPressPhase;
using vorlix::ui::BackportKeyPressPhases;
using vorlix::ui::BackportKeyPressResult;
using vorlix::ui::Cursor;
namespace Backport = vorlix::ui::Backport;

bool sameCursor(const QCursor& one, const QCursor& other) {
  if (one.shape() != other.shape()) return false;
  // All drawn cursors share the bitmap shape, so only their pixels tell them apart.
  return one.shape() != Qt::BitmapCursor || one.pixmap().toImage() == other.pixmap().toImage();
}

TEST(BackportPointerStyle, EachStyleShowsItsPointerAndTheThreeWithoutOneShowTheDefault) {
  // The pointer styles' table: the styles it has no shape for show the default.
  const std::vector<std::pair<CursorStyle, CursorStyle>> shown = {
      {CursorStyle::defaultStyle, CursorStyle::defaultStyle},
      {CursorStyle::grabIdle, CursorStyle::grabIdle},
      {CursorStyle::grabActive, CursorStyle::grabActive},
      {CursorStyle::horizontalText, CursorStyle::horizontalText},
      {CursorStyle::verticalText, CursorStyle::verticalText},
      {CursorStyle::link, CursorStyle::link},
      {CursorStyle::resizeLeft, CursorStyle::resizeLeft},
      {CursorStyle::resizeRight, CursorStyle::resizeRight},
      {CursorStyle::resizeUp, CursorStyle::resizeUp},
      {CursorStyle::resizeDown, CursorStyle::resizeDown},
      {CursorStyle::resizeUpDown, CursorStyle::resizeUpDown},
      {CursorStyle::resizeLeftRight, CursorStyle::resizeLeftRight},
      {CursorStyle::contextMenu, CursorStyle::defaultStyle},
      {CursorStyle::crosshair, CursorStyle::defaultStyle},
      {CursorStyle::operationNotAllowed, CursorStyle::defaultStyle},
  };
  // A style added to the list without a row here fails at this point.
  ASSERT_EQ(shown.size(), allCursorStyles.size());
  QWidget widget;
  for (const auto& [style, pointer] : shown) {
    Backport::pointerStyle(widget, style);
    EXPECT_TRUE(sameCursor(widget.cursor(), Cursor::systemCursor(pointer))) << cursorStyleName(style);
  }
  // The last row leaves the widget on the default style, and that has to be the arrow.
  EXPECT_EQ(widget.cursor().shape(), Qt::ArrowCursor);
}

TEST(BackportPointerStyle, NothingGivesTheWidgetItsParentsPointerBack) {
  QWidget parent;
  auto* child = new QWidget(&parent);
  parent.setCursor(Qt::WaitCursor);
  Backport::pointerStyle(*child, CursorStyle::link);
  ASSERT_EQ(child->cursor().shape(), Qt::PointingHandCursor);
  Backport::pointerStyle(*child, std::nullopt);
  // The cursor must be unset, not replaced by an arrow: only a widget without one of its own takes
  // its parent's.
  EXPECT_FALSE(child->testAttribute(Qt::WA_SetCursor));
  EXPECT_EQ(child->cursor().shape(), Qt::WaitCursor);
}

// A line edit in a window that counts the keys the edit passes on.
class KeyWindow : public QWidget {
 public:
  KeyWindow() {
    auto* layout = new QVBoxLayout(this);
    edit_ = new QLineEdit(this);
    layout->addWidget(edit_);
    show();
    // The edit gets the application's focus only in an active window.
    QApplication::setActiveWindow(this);
    edit_->setFocus();
  }

  QLineEdit& edit() { return *edit_; }
  int keysReachingTheWindow = 0;

 protected:
  // Qt hands a key press the edit leaves unaccepted to its parent, which is how it arrives here.
  void keyPressEvent(QKeyEvent*) override { ++keysReachingTheWindow; }

 private:
  QLineEdit* edit_ = nullptr;
};

void sendKey(QWidget& widget, QEvent::Type type, bool autoRepeat, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QKeyEvent event(type, Qt::Key_A, modifiers, QStringLiteral("a"), autoRepeat);
  // Delivered before the call returns and without regard to focus, so a plain hidden widget will
  // do and nothing has to be waited for.
  QApplication::sendEvent(&widget, &event);
}

// Down, a held key's two auto-repeats as Qt sends them, then up.
void pressHoldAndRelease(QWidget& widget) {
  sendKey(widget, QEvent::KeyPress, false);
  for (int repeat = 0; repeat < 2; ++repeat) {
    sendKey(widget, QEvent::KeyRelease, true);
    sendKey(widget, QEvent::KeyPress, true);
  }
  sendKey(widget, QEvent::KeyRelease, false);
}

TEST(BackportOnKeyPress, TheActionRunsForThePhasesAskedFor) {
  struct Case {
    BackportKeyPressPhases phases;
    int calls;
  };
  // The sequence has six events: one down, two repeated presses, one up, and two repeated releases
  // that belong to no phase. All phases together therefore give 4 calls, not 6.
  const std::vector<Case> cases = {
      {BackportKeyPressPhase::down, 1},
      {BackportKeyPressPhase::repeat, 2},
      {BackportKeyPressPhase::up, 1},
      {BackportKeyPressPhase::down | BackportKeyPressPhase::up, 2},
      {allKeyPressPhases, 4},
  };
  for (const Case& test : cases) {
    // A fresh widget for each case, because handlers add up: an earlier one would go on counting
    // on the same widget.
    QWidget widget;
    int calls = 0;
    Backport::onKeyPress(widget, test.phases, [&calls](KeyModifiers) {
      ++calls;
      return BackportKeyPressResult::ignored;
    });
    pressHoldAndRelease(widget);
    EXPECT_EQ(calls, test.calls) << test.phases.toInt();
  }
}

TEST(BackportOnKeyPress, TheActionGetsTheModifiersHeld) {
  QWidget widget;
  std::vector<KeyModifiers> held;
  Backport::onKeyPress(widget, allKeyPressPhases, [&held](KeyModifiers modifiers) {
    held.push_back(modifiers);
    return BackportKeyPressResult::ignored;
  });
  sendKey(widget, QEvent::KeyPress, false, Qt::ControlModifier | Qt::ShiftModifier);
  sendKey(widget, QEvent::KeyRelease, false, Qt::AltModifier | Qt::MetaModifier);
  // Each call gets the modifiers of its own event, the release included: Alt arrives as option and
  // Meta as command.
  EXPECT_EQ(held, (std::vector<KeyModifiers>{{.control = true, .shift = true}, {.option = true, .command = true}}));
}

TEST(BackportOnKeyPress, AHandledKeyStopsAndAnIgnoredOneGoesOnToTheWidget) {
  KeyWindow window;
  ASSERT_EQ(QApplication::focusWidget(), &window.edit());
  BackportKeyPressResult result = BackportKeyPressResult::handled;
  // The answer is captured by reference, so one handler can stop the first key and let the second
  // through.
  Backport::onKeyPress(window.edit(), BackportKeyPressPhase::down, [&result](KeyModifiers) { return result; });
  QTest::keyClick(&window.edit(), Qt::Key_A);
  EXPECT_TRUE(window.edit().text().isEmpty());
  result = BackportKeyPressResult::ignored;
  QTest::keyClick(&window.edit(), Qt::Key_B);
  EXPECT_EQ(window.edit().text(), QStringLiteral("b"));
  // A key the edit has no use for goes on to its parents as before.
  QTest::keyClick(&window.edit(), Qt::Key_F5);
  // Only F5 counts: the A was stopped at the filter and the B was used up by the edit.
  EXPECT_EQ(window.keysReachingTheWindow, 1);
}

TEST(BackportOnKeyPress, AnActionThatDeletesTheWidgetEndsThePress) {
  KeyWindow window;
  QPointer<QLineEdit> edit(&window.edit());
  Backport::onKeyPress(*edit, BackportKeyPressPhase::down, [&edit](KeyModifiers) {
    // The filter is a child of the edit, so this destroys it in the middle of its own call.
    delete edit.data();
    // Still running, and reading its capture, after its filter went with the widget.
    return edit.isNull() ? BackportKeyPressResult::ignored : BackportKeyPressResult::handled;
  });
  // The action answers "ignored" here, yet the filter still has to stop the event, because there
  // is no widget left to receive it.
  sendKey(*edit, QEvent::KeyPress, false);
  EXPECT_TRUE(edit.isNull());
  EXPECT_EQ(window.keysReachingTheWindow, 0);
}

}  // namespace
