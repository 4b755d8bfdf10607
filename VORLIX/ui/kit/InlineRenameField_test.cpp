/*
 * Checks the rename field in a real active window, with key presses from QTest and a main queue
 * the test runs by hand. Setting the editing flag only posts the focus change, so startEditing()
 * sets it and then drains the queue; tests then read the field, the owner's two values and the
 * list of commits.
 */
#include "ui/kit/InlineRenameField.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QtTest/QTest>

#include "base/testing/ManualMainQueue.h"

namespace vorlix::ui {
namespace {

// A field in an active window beside another field that holds the keyboard
// first; the owner's name and flag, and what was committed.
struct InlineRenameFieldTest : ::testing::Test {
  InlineRenameFieldTest() {
    auto* const layout = new QVBoxLayout(&window);
    layout->addWidget(elsewhere);
    layout->addWidget(field);
    window.show();
    window.activateWindow();
    // Widgets get the keyboard focus only in an active window, so without this wait the hasFocus()
    // checks could not hold.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    elsewhere->setFocus();
  }

  void startEditing() {
    editing.set(true);
    queue.runUntilIdle();
  }

  testing::ManualMainQueue queue;
  Published<std::string> name{"Build"};
  Published<bool> editing{false};
  std::vector<std::string> commits;
  QWidget window;
  QLineEdit* elsewhere = new QLineEdit(&window);
  InlineRenameField* field = new InlineRenameField(
      name, editing, 12, [this](const std::string& text) { commits.push_back(text); }, &window);
};

TEST_F(InlineRenameFieldTest, EditingTakesTheKeyboardAndSelectsTheWholeNameATurnLater) {
  const QString names[] = {QString::fromUtf8("\U0001F468\u200D\U0001F469\u200D\U0001F467 e\u0301te\u0301"),
                           QString::fromUtf8("\U0001F1EF\U0001F1F5")};
  EXPECT_EQ(field->font().pointSizeF(), 12);
  for (const QString& text : names) {
    SCOPED_TRACE(text.toStdString());
    // Moving the focus away and turning the flag off makes each round a fresh start; a field that
    // kept the keyboard would post nothing and select nothing.
    elsewhere->setFocus();
    editing.set(false);
    name.set(text.toStdString());
    editing.set(true);
    EXPECT_FALSE(field->hasFocus()) << "not before the next turn";
    queue.runUntilIdle();
    EXPECT_TRUE(field->hasFocus());
    EXPECT_EQ(field->selectedText(), text);
  }
}

TEST_F(InlineRenameFieldTest, ReturnWritesTheTextEndsEditingAndCommitsEvenUnchanged) {
  startEditing();
  QTest::keyClick(field, Qt::Key_Return);
  EXPECT_EQ(commits, std::vector<std::string>{"Build"});
  EXPECT_FALSE(editing.get());

  // The field still has the keyboard and its selection from the first round, so typing replaces
  // "Build" and does not add to it.
  startEditing();
  QTest::keyClicks(field, QStringLiteral("Deploy"));
  QTest::keyClick(field, Qt::Key_Enter);
  EXPECT_EQ(name.get(), "Deploy");
  EXPECT_EQ(commits, (std::vector<std::string>{"Build", "Deploy"}));
}

TEST_F(InlineRenameFieldTest, EscapeEndsEditingAndPutsTheOwnersNameBack) {
  startEditing();
  QTest::keyClicks(field, QStringLiteral("Typed"));
  QTest::keyClick(field, Qt::Key_Escape);
  EXPECT_FALSE(editing.get());
  // Typing changes only the field's own text; the owner's name is written on commit alone.
  EXPECT_EQ(name.get(), "Build");
  EXPECT_EQ(field->text(), QStringLiteral("Build"));
  EXPECT_TRUE(commits.empty());
}

TEST_F(InlineRenameFieldTest, AnOutsideChangeOfTheNameReplacesTheFieldsText) {
  // The queue is not run here: the text follows within set(), even while editing is off.
  name.set("Renamed elsewhere");
  EXPECT_EQ(field->text(), QStringLiteral("Renamed elsewhere"));
}

TEST_F(InlineRenameFieldTest, EditingStartedWhileTheFieldHasTheKeyboardKeepsTheSelection) {
  field->setFocus();
  field->setCursorPosition(2);
  startEditing();
  EXPECT_FALSE(field->hasSelectedText());
  EXPECT_EQ(field->cursorPosition(), 2);
}

}  // namespace
}  // namespace vorlix::ui
