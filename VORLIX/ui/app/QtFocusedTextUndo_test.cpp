/*
 * Tests the undo targets for each kind of text object and the look-up that follows the focus. One
 * parameterized test runs the same typing, undo and redo on four widgets that are never shown, as
 * QTest sends the keys straight to them. The others cover named steps, widgets that have no
 * history, and a real active window in which the focus moves from a line edit to a label.
 */
#include "ui/app/QtFocusedTextUndo.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QTextEdit>
#include <QtWidgets/QVBoxLayout>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "ui/kit/IsolatedUndoTextView.h"

namespace vorlix::ui {
namespace {

// The last cast is not tested, so a widget passed here must be one of these three kinds or derive
// from one.
std::string textOf(QWidget& widget) {
  if (auto* const edit = qobject_cast<QLineEdit*>(&widget)) return edit->text().toStdString();
  if (auto* const view = qobject_cast<QPlainTextEdit*>(&widget)) return view->toPlainText().toStdString();
  return qobject_cast<QTextEdit*>(&widget)->toPlainText().toStdString();
}

// Holds a factory, not a widget: the parameters are set up apart from the test's run, and each run
// needs a fresh widget with an empty history.
struct TextObject {
  const char* name;
  std::function<QWidget*()> make;
};

// Found by GoogleTest through argument-dependent lookup, so that a failure prints the name and not
// the object's bytes.
void PrintTo(const TextObject& object, std::ostream* out) { *out << object.name; }

class EachTextObject : public ::testing::TestWithParam<TextObject> {};

TEST_P(EachTextObject, ItsOwnHistoryUndoesAndRedoesTypingAndHasNothingBeforeIt) {
  const std::unique_ptr<QWidget> widget(GetParam().make());
  const std::unique_ptr<TextUndoTarget> fresh = textUndoTargetFor(widget.get());
  ASSERT_NE(fresh, nullptr);
  EXPECT_FALSE(fresh->canUndo());
  // Undo with an empty history must be harmless, since the menu may still call it.
  fresh->undo();
  EXPECT_EQ(textOf(*widget), "");

  QTest::keyClicks(widget.get(), QStringLiteral("abc"));
  // A target reads its widget at each call: this one object sees canRedo go from false to true
  // over its own undo. The three typed letters are one step, so a single undo empties the text.
  const std::unique_ptr<TextUndoTarget> typed = textUndoTargetFor(widget.get());
  ASSERT_TRUE(typed->canUndo());
  EXPECT_FALSE(typed->canRedo());
  typed->undo();
  EXPECT_EQ(textOf(*widget), "");
  ASSERT_TRUE(typed->canRedo());
  typed->redo();
  EXPECT_EQ(textOf(*widget), "abc");
}

// The last argument names each run after its widget, as in ".../LineEdit"; GoogleTest allows only
// letters, digits and underscores there.
INSTANTIATE_TEST_SUITE_P(QtFocusedTextUndo, EachTextObject,
                         ::testing::Values(TextObject{"LineEdit", [] { return new QLineEdit; }},
                                           TextObject{"PlainTextEdit", [] { return new QPlainTextEdit; }},
                                           TextObject{"TextEdit", [] { return new QTextEdit; }},
                                           TextObject{"IsolatedUndoTextView", [] { return new IsolatedUndoTextView; }}),
                         [](const auto& info) { return std::string(info.param.name); });

// The view keeps its steps' names for "Undo <name>", which a plain text
// view's history has not.
TEST(QtFocusedTextUndo, AnIsolatedTextViewGivesItsOwnNamedSteps) {
  IsolatedUndoTextView view;
  QTest::keyClicks(&view, QStringLiteral("note"));
  view.textUndoManager().setActionName(QStringLiteral("Typing"));
  EXPECT_EQ(textUndoTargetFor(&view)->undoActionName(), "Typing");
  QPlainTextEdit plain;
  QTest::keyClicks(&plain, QStringLiteral("note"));
  EXPECT_EQ(textUndoTargetFor(&plain)->undoActionName(), "");
}

// Null has three causes here: a widget that is no text object, no widget at all, and a text view
// whose undo is switched off.
TEST(QtFocusedTextUndo, OnlyTextObjectsThatKeepAHistoryHaveOne) {
  QLabel label(QStringLiteral("not text"));
  EXPECT_EQ(textUndoTargetFor(&label), nullptr);
  EXPECT_EQ(textUndoTargetFor(nullptr), nullptr);
  QPlainTextEdit without;
  without.setUndoRedoEnabled(false);
  EXPECT_EQ(textUndoTargetFor(&without), nullptr);
}

// The Edit menu asks for the focused widget's history: a line edit with
// nothing to undo still answers, so that undo there does nothing at all.
TEST(QtFocusedTextUndo, TheInstalledLookUpFollowsTheFocus) {
  installQtFocusedTextUndo();
  QWidget window;
  auto* const layout = new QVBoxLayout(&window);
  auto* const edit = new QLineEdit;
  auto* const label = new QLabel(QStringLiteral("pane"));
  // A label's default policy is NoFocus; with this it can take the focus as a widget that is no
  // text object.
  label->setFocusPolicy(Qt::StrongFocus);
  layout->addWidget(edit);
  layout->addWidget(label);
  window.show();
  QApplication::setActiveWindow(&window);
  // Activation is asynchronous, and until the window is active setFocus would not make the edit
  // the application's focus widget.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

  edit->setFocus();
  ASSERT_NE(focusedTextUndo(), nullptr);
  // Each call builds a new target and frees the one before, so the result is used at once and not
  // kept.
  EXPECT_FALSE(focusedTextUndo()->canUndo());
  label->setFocus();
  EXPECT_EQ(focusedTextUndo(), nullptr);
  // Takes the look-up out again, so that it does not reach into tests that run later in the
  // process.
  installFocusedTextUndo({});
}

}  // namespace
}  // namespace vorlix::ui
