/*
 * Types into text views, replaces their whole text quietly or as an undoable step, then checks the
 * text, the selection and the undo history. The typed suite runs the same cases on a plain, a rich
 * and an isolated-undo view. A second fixture uses the isolated view alone and follows the action
 * names as steps move between undo and redo. Every test gets a new, empty view, so its history
 * starts from nothing.
 */
#include "ui/kit/TextReplacement.h"

#include <QtTest/QTest>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QTextEdit>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "ui/kit/IsolatedUndoTextView.h"

namespace {

using vorlix::ui::IsolatedUndoTextView;
using vorlix::ui::replaceAllUndoably;
using vorlix::ui::setStringPreservingSelection;
using vorlix::ui::TextRange;

// The first position becomes the anchor and the second the caret, so start may lie after end: 8
// and 3 select backwards.
void select(auto& view, int start, int end) {
  QTextCursor cursor = view.textCursor();
  cursor.setPosition(start);
  cursor.setPosition(end, QTextCursor::KeepAnchor);
  view.setTextCursor(cursor);
}

// Gives start and length, not start and end, and does not show the direction: anchor 8 with caret
// 3 gives {3, 5}.
std::pair<int, int> selection(const auto& view) {
  const QTextCursor cursor = view.textCursor();
  return {cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart()};
}

// The same cases for both kinds of text view.
template <typename View>
class TextReplacementTest : public ::testing::Test {
 protected:
  View view;
};

using TextViews = ::testing::Types<QPlainTextEdit, QTextEdit, IsolatedUndoTextView>;
// The isolated view goes through the QPlainTextEdit overloads, so here it shows that naming steps
// leaves the shared behaviour as it is.
TYPED_TEST_SUITE(TextReplacementTest, TextViews);

TYPED_TEST(TextReplacementTest, TheSelectionKeepsItsStartAndLengthAsFarAsTheNewTextReaches) {
  struct Case {
    QString text;
    std::pair<int, int> selection;
  };
  // Lengths in UTF-16 code units: the faces are two each.
  const std::vector<Case> cases = {
      {QStringLiteral("seven!!"), {5, 2}},
      {QStringLiteral("abc"), {3, 0}},
      {QStringLiteral("\U0001F600\U0001F600\U0001F600x"), {5, 2}},
      {QStringLiteral("a much longer text"), {5, 5}},
      {QString(), {0, 0}},
  };
  // The old selection starts at 5 and is 5 long. "seven!!" has 7 units, so the start stays 5 and
  // the length shrinks to 2; "abc" has 3, so the start moves to 3 and nothing is selected.
  for (const Case& test : cases) {
    this->view.setPlainText(QStringLiteral("0123456789abcdef"));
    select(this->view, 5, 10);
    setStringPreservingSelection(this->view, test.text);
    EXPECT_EQ(this->view.toPlainText(), test.text);
    EXPECT_EQ(selection(this->view), test.selection) << test.text.toStdString();
  }
}

TYPED_TEST(TextReplacementTest, TheSameTextAgainChangesNeitherTheSelectionNorTheHistory) {
  this->view.setPlainText(QStringLiteral("0123456789"));
  this->view.moveCursor(QTextCursor::End);
  QTest::keyClicks(&this->view, QStringLiteral("xy"));
  // Selected backwards on purpose: a rebuilt selection has its anchor at the lower end, so
  // rewriting the same text would move the anchor from 8 to 3.
  select(this->view, 8, 3);
  setStringPreservingSelection(this->view, QStringLiteral("0123456789xy"));
  EXPECT_EQ(selection(this->view), std::make_pair(3, 5));
  // The anchor stays where it was too.
  EXPECT_EQ(this->view.textCursor().anchor(), 8);
  ASSERT_TRUE(this->view.document()->isUndoAvailable());
  // The typed "xy" can still be undone, which it could not if the text had been set again, as that
  // clears the history.
  this->view.undo();
  EXPECT_EQ(this->view.toPlainText(), QStringLiteral("0123456789"));
}

TYPED_TEST(TextReplacementTest, AQuietReplacementLeavesNothingToUndo) {
  QTest::keyClicks(&this->view, QStringLiteral("typed"));
  ASSERT_TRUE(replaceAllUndoably(this->view, QStringLiteral("replaced"), QStringLiteral("Format")));
  // Leaves a step on both sides, the typing to undo and the replacement to redo, so the refresh
  // has both to clear.
  this->view.undo();
  ASSERT_TRUE(this->view.document()->isRedoAvailable());
  setStringPreservingSelection(this->view, QStringLiteral("refreshed"));
  EXPECT_FALSE(this->view.document()->isUndoAvailable());
  EXPECT_FALSE(this->view.document()->isRedoAvailable());
  this->view.undo();
  EXPECT_EQ(this->view.toPlainText(), QStringLiteral("refreshed"));
}

TYPED_TEST(TextReplacementTest, AnUndoableReplacementIsOneStepApartFromTheTypingAroundIt) {
  struct Case {
    QString typedBefore;
    std::vector<Qt::Key> thenKeys;
    QString replacement;
  };
  // Typing that touches the replaced text at either end would merge with a
  // plain insertion or deletion.
  const std::vector<Case> cases = {
      {QStringLiteral("abc"), {}, QStringLiteral("xyz")},
      {QStringLiteral("abc"), {Qt::Key_Backspace}, QStringLiteral("xyz")},
      {QStringLiteral("abc"), {Qt::Key_Home, Qt::Key_Delete}, QStringLiteral("xyz")},
      {QStringLiteral("abc"), {}, QStringLiteral("first\nsecond")},
  };
  for (const Case& test : cases) {
    // A new view for each case, so steps from the previous one cannot be undone here.
    TypeParam view;
    QTest::keyClicks(&view, test.typedBefore);
    for (const Qt::Key key : test.thenKeys) QTest::keyClick(&view, key);
    const QString before = view.toPlainText();
    ASSERT_TRUE(replaceAllUndoably(view, test.replacement, QStringLiteral("Format")));
    EXPECT_EQ(view.toPlainText(), test.replacement);
    // The replacement leaves the caret at its end, so this typing touches it and would merge into
    // the insertion but for the empty undo item added after it.
    QTest::keyClicks(&view, QStringLiteral("de"));
    view.undo();
    EXPECT_EQ(view.toPlainText(), test.replacement);
    // The first undo took back just "de". This one must bring back the text before the replacement
    // in one go, such as "ab" after the Backspace case, without undoing the typing or deletion
    // before it.
    view.undo();
    EXPECT_EQ(view.toPlainText(), before) << test.replacement.toStdString();
    view.redo();
    EXPECT_EQ(view.toPlainText(), test.replacement);
  }
}

TYPED_TEST(TextReplacementTest, EqualTextGivesFalseAndNoStep) {
  QTest::keyClicks(&this->view, QStringLiteral("same"));
  // Counted rather than assumed, as the number of steps that typing makes is Qt's affair; what
  // matters is that it does not grow.
  const int steps = this->view.document()->availableUndoSteps();
  EXPECT_FALSE(replaceAllUndoably(this->view, QStringLiteral("same"), QStringLiteral("Format")));
  EXPECT_EQ(this->view.document()->availableUndoSteps(), steps);
}

TYPED_TEST(TextReplacementTest, TheViewIsAskedAboutTheWholeTextAndARefusalKeepsIt) {
  this->view.setPlainText(QStringLiteral("\U0001F600 old"));
  // Empty until the callback runs, which tells "not asked" from "asked about an empty range".
  std::optional<std::pair<TextRange, QString>> asked;
  const auto refuse = [&asked](TextRange range, const QString& replacement) {
    asked.emplace(range, replacement);
    return false;
  };
  EXPECT_FALSE(replaceAllUndoably(this->view, QStringLiteral("new"), QStringLiteral("Format"), refuse));
  ASSERT_TRUE(asked);
  EXPECT_EQ(asked->first.start, 0);
  // Two units for the face, one for the space and three for "old".
  EXPECT_EQ(asked->first.length, 6);
  EXPECT_EQ(asked->second, QStringLiteral("new"));
  EXPECT_EQ(this->view.toPlainText(), QStringLiteral("\U0001F600 old"));
  EXPECT_FALSE(this->view.document()->isUndoAvailable());

  this->view.setReadOnly(true);
  // No callback is passed, so the false comes from the view being read-only, not from a refusal.
  EXPECT_FALSE(replaceAllUndoably(this->view, QStringLiteral("new"), QStringLiteral("Format")));
  EXPECT_EQ(this->view.toPlainText(), QStringLiteral("\U0001F600 old"));
}

// The isolated view keeps the names and forgets its edits on a refresh.
class IsolatedReplacementTest : public ::testing::Test {
 protected:
  IsolatedUndoTextView view;
  // Refers to the manager inside the view, so it has to be declared after it.
  vorlix::ui::TextUndoManager& undo = view.textUndoManager();
};

TEST_F(IsolatedReplacementTest, AfterAQuietReplacementOnlyLaterStepsHaveNames) {
  ASSERT_TRUE(replaceAllUndoably(view, QStringLiteral("one"), QStringLiteral("First")));
  ASSERT_TRUE(replaceAllUndoably(view, QStringLiteral("two"), QStringLiteral("Second")));
  setStringPreservingSelection(view, QStringLiteral("refreshed"));
  // Two named steps existed before the refresh; their names must go with the history they belonged
  // to.
  EXPECT_TRUE(undo.undoActionName().isEmpty());
  ASSERT_TRUE(replaceAllUndoably(view, QStringLiteral("again"), QStringLiteral("Again")));
  EXPECT_EQ(undo.undoActionName(), QStringLiteral("Again"));
  undo.undo();
  EXPECT_EQ(view.toPlainText(), QStringLiteral("refreshed"));
  EXPECT_FALSE(undo.canUndo());
  EXPECT_TRUE(undo.undoActionName().isEmpty());
  EXPECT_EQ(undo.redoActionName(), QStringLiteral("Again"));
}

TEST_F(IsolatedReplacementTest, TheReplacementUndoesInOneStepUnderItsName) {
  QTest::keyClicks(&view, QStringLiteral("abc"));
  EXPECT_TRUE(undo.undoActionName().isEmpty());
  ASSERT_TRUE(replaceAllUndoably(view, QStringLiteral("xyz"), QStringLiteral("Format")));
  EXPECT_EQ(undo.undoActionName(), QStringLiteral("Format"));
  undo.undo();
  EXPECT_EQ(view.toPlainText(), QStringLiteral("abc"));
  EXPECT_TRUE(undo.undoActionName().isEmpty());
  EXPECT_EQ(undo.redoActionName(), QStringLiteral("Format"));
  undo.redo();
  EXPECT_EQ(view.toPlainText(), QStringLiteral("xyz"));
  EXPECT_EQ(undo.undoActionName(), QStringLiteral("Format"));
  EXPECT_FALSE(undo.canRedo());
}

TEST_F(IsolatedReplacementTest, ANewEditAfterAnUndoDropsTheNameRedoOffered) {
  ASSERT_TRUE(replaceAllUndoably(view, QStringLiteral("one"), QStringLiteral("First")));
  ASSERT_TRUE(replaceAllUndoably(view, QStringLiteral("two"), QStringLiteral("Second")));
  undo.undo();
  EXPECT_EQ(undo.undoActionName(), QStringLiteral("First"));
  EXPECT_EQ(undo.redoActionName(), QStringLiteral("Second"));
  // Typing after an undo drops the redo step "Second" and adds a step without a name, which covers
  // "First" until it is undone.
  QTest::keyClicks(&view, QStringLiteral("!"));
  EXPECT_FALSE(undo.canRedo());
  EXPECT_TRUE(undo.undoActionName().isEmpty());
  undo.undo();
  EXPECT_EQ(undo.undoActionName(), QStringLiteral("First"));
  // What can be redone now is the typing, so no name is offered, least of all the dropped
  // "Second".
  EXPECT_TRUE(undo.redoActionName().isEmpty());
}

TEST_F(IsolatedReplacementTest, AReplacementAfterUndosNamesItsRedoOverTheStepsItDropped) {
  ASSERT_TRUE(replaceAllUndoably(view, QStringLiteral("one"), QStringLiteral("First")));
  QTest::keyClicks(&view, QStringLiteral("!"));
  ASSERT_TRUE(replaceAllUndoably(view, QStringLiteral("two"), QStringLiteral("Second")));
  // Two undos take back "Second" and the typed "!", leaving one step done and two to redo. "Third"
  // then drops those two, so the redo after its own undo must carry its name and not one kept from
  // the dropped steps.
  undo.undo();
  undo.undo();
  ASSERT_EQ(view.toPlainText(), QStringLiteral("one"));
  ASSERT_TRUE(replaceAllUndoably(view, QStringLiteral("three"), QStringLiteral("Third")));
  undo.undo();
  EXPECT_EQ(undo.undoActionName(), QStringLiteral("First"));
  EXPECT_EQ(undo.redoActionName(), QStringLiteral("Third"));
}

}  // namespace
