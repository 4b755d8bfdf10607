#include "ui/kit/IsolatedUndoTextView.h"

#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QVBoxLayout>
#include <vector>

#include <gtest/gtest.h>

namespace {

using vorlix::ui::IsolatedUndoTextView;
using vorlix::ui::undoTargetFor;

// A window with the application's Undo and Redo on it, standing in for the
// window's undo manager, and an isolated text view beside a line edit. It
// also counts the Undo keys that reach it as key presses.
class UndoWindow : public QWidget {
 public:
  UndoWindow() {
    auto* layout = new QVBoxLayout(this);
    view_ = new IsolatedUndoTextView(this);
    edit_ = new QLineEdit(this);
    layout->addWidget(view_);
    layout->addWidget(edit_);
    addWindowAction(QKeySequence::Undo, windowUndos);
    addWindowAction(QKeySequence::Redo, windowRedos);
    show();
    QApplication::setActiveWindow(this);
  }

  IsolatedUndoTextView& view() { return *view_; }
  QLineEdit& edit() { return *edit_; }

  int windowUndos = 0;
  int windowRedos = 0;
  int undoKeysReachingTheWindow = 0;

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo)) ++undoKeysReachingTheWindow;
  }

 private:
  void addWindowAction(QKeySequence::StandardKey key, int& count) {
    auto* action = new QAction(this);
    // Every binding of the key, as the Edit menu has them.
    action->setShortcuts(key);
    QObject::connect(action, &QAction::triggered, [&count] { ++count; });
    addAction(action);
  }

  IsolatedUndoTextView* view_ = nullptr;
  QLineEdit* edit_ = nullptr;
};

void pressUndo(QWidget& widget) { QTest::keyClick(&widget, Qt::Key_Z, Qt::ControlModifier); }
void pressRedo(QWidget& widget) { QTest::keyClick(&widget, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); }

TEST(IsolatedUndoTextView, CtrlZInTheFocusedViewUndoesItsOwnTypingAndNeverTheWindows) {
  UndoWindow window;
  window.view().setFocus();
  QTest::keyClicks(&window.view(), QStringLiteral("typed"));
  pressUndo(window.view());
  EXPECT_TRUE(window.view().toPlainText().isEmpty());
  pressRedo(window.view());
  EXPECT_EQ(window.view().toPlainText(), QStringLiteral("typed"));
  // Nothing left to redo, then nothing to undo: still the view's keys.
  pressRedo(window.view());
  pressUndo(window.view());
  pressUndo(window.view());
  EXPECT_TRUE(window.view().toPlainText().isEmpty());
  EXPECT_EQ(window.windowUndos, 0);
  EXPECT_EQ(window.windowRedos, 0);
  EXPECT_EQ(window.undoKeysReachingTheWindow, 0);
}

TEST(IsolatedUndoTextView, AReadOnlyViewKeepsCtrlZFromTheWindowToo) {
  UndoWindow window;
  window.view().setReadOnly(true);
  window.view().setFocus();
  pressUndo(window.view());
  pressRedo(window.view());
  EXPECT_EQ(window.windowUndos, 0);
  EXPECT_EQ(window.windowRedos, 0);
  EXPECT_EQ(window.undoKeysReachingTheWindow, 0);
}

TEST(IsolatedUndoTextView, CtrlZOutsideTheViewReachesTheWindow) {
  // The window's Undo is live, as shortcut and as key: the tests above would
  // see it.
  UndoWindow window;
  window.setFocus();
  pressUndo(window);
  pressRedo(window);
  EXPECT_EQ(window.windowUndos, 1);
  EXPECT_EQ(window.windowRedos, 1);
  qDeleteAll(window.actions());
  pressUndo(window);
  EXPECT_EQ(window.undoKeysReachingTheWindow, 1);
}

TEST(IsolatedUndoTextView, TheUndoTargetIsTheFocusedIsolatedViewsOwnOrNothing) {
  UndoWindow window;
  window.view().setFocus();
  EXPECT_EQ(undoTargetFor(QApplication::focusWidget()), &window.view().textUndoManager());
  EXPECT_EQ(undoTargetFor(window.view().viewport()), &window.view().textUndoManager());
  window.edit().setFocus();
  EXPECT_EQ(undoTargetFor(QApplication::focusWidget()), nullptr);
  EXPECT_EQ(undoTargetFor(nullptr), nullptr);
}

TEST(IsolatedUndoTextView, TheMenusUndoThroughTheTargetActsOnTheViewsOwnEdits) {
  UndoWindow window;
  window.view().setFocus();
  QTest::keyClicks(&window.view(), QStringLiteral("typed"));
  vorlix::ui::TextUndoManager* target = undoTargetFor(QApplication::focusWidget());
  ASSERT_NE(target, nullptr);
  ASSERT_TRUE(target->canUndo());
  target->undo();
  EXPECT_TRUE(window.view().toPlainText().isEmpty());
  EXPECT_TRUE(target->canRedo());
}

}  // namespace
