/*
 * Runs a real shell in an offscreen pane and questions it through Qt's accessibility interfaces,
 * as a screen reader would. SetUp waits for the prompt, so a test starts with a shell that is
 * ready for keys; the test then types a command, waits for its output and checks text, offsets,
 * cursor and character rectangles against each other.
 */
#include "ui/surface/SurfaceAccessible.h"

#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <vector>

#include "base/testing/TemporaryFolder.h"
#include "bridge/App.h"
#include "bridge/SurfaceViewModel.h"
#include "bridge/testing/CoreForTests.h"
#include "ui/kit/KeyboardLayout.h"
#include "ui/kit/QtMainQueue.h"
#include "ui/surface/SurfaceView.h"

namespace {

using vorlix::SurfaceViewModel;
using vorlix::ui::SurfaceView;

// An upper limit for the waits, which end as soon as their condition holds.
constexpr int wait_ms = 10000;

// The accessible element of a pane running /bin/sh, shown offscreen.
class SurfaceAccessibleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fixed US layout keeps the typed keys independent of the machine's keyboard.
    vorlix::ui::KeyboardLayout::useTranslator(vorlix::XkbTranslator::fromNames({.layout = "us"}));
    app = vorlix::testing::makeApp(folder, "");
    view = std::make_unique<SurfaceView>(vorlix::testing::makeShellPane(*app));
    ASSERT_NE(view->model()->surface(), nullptr);
    view->resize(480, 320);
    view->show();
    view->setFocus();
    accessible = QAccessible::queryAccessibleInterface(view.get());
    ASSERT_NE(accessible, nullptr);
    text = accessible->textInterface();
    ASSERT_NE(text, nullptr);
    // sh prompts "# " for root.
    ASSERT_TRUE(QTest::qWaitFor([&] { return all() == QStringLiteral("$ ") || all() == QStringLiteral("# "); }, wait_ms))
        << all().toStdString();
  }

  void TearDown() override {
    // The view goes first, and what its end posted is then run while the queue and the app still
    // exist.
    view.reset();
    queue.runPosted();
  }

  // The end of -1 asks for everything up to the last character.
  QString all() const { return text->text(0, -1); }
  bool waitForLine(const QString& line) const {
    // Compares whole lines, so the echoed command "echo hi" doesn't pass for its output "hi".
    return QTest::qWaitFor([&] { return all().split(QChar(u'\n')).contains(line); }, wait_ms);
  }

  vorlix::testing::TemporaryFolder folder;
  vorlix::ui::QtMainQueue queue;
  std::shared_ptr<vorlix::App> app;
  std::unique_ptr<SurfaceView> view;
  // Qt owns the interface and drops it with the view; neither pointer is deleted here.
  QAccessibleInterface* accessible = nullptr;
  QAccessibleTextInterface* text = nullptr;
};

TEST_F(SurfaceAccessibleTest, APaneIsAFocusableTerminalWhoseTextIsTheShellsScreen) {
  EXPECT_EQ(accessible->role(), QAccessible::Terminal);
  EXPECT_EQ(accessible->text(QAccessible::Description), QStringLiteral("Terminal content area"));
  EXPECT_TRUE(accessible->state().focusable);

  QTest::keyClicks(view.get(), QStringLiteral("echo hi"));
  QTest::keyClick(view.get(), Qt::Key_Return);
  ASSERT_TRUE(waitForLine(QStringLiteral("hi"))) << all().toStdString();
  const QString screen = all();
  EXPECT_EQ(text->characterCount(), screen.size());
  EXPECT_EQ(accessible->text(QAccessible::Value), screen);

  // The output's line, found at its offset and at each of its characters.
  const int hi = int(screen.indexOf(QStringLiteral("\nhi\n"))) + 1;
  int start = 0, end = 0;
  // The search for `hi` includes both newlines, since "hi" also ends the typed command, and the 1
  // added skips the first newline. The line holds "h", "i" and its newline, hence the range from
  // hi to hi + 3.
  EXPECT_EQ(text->textAtOffset(hi + 1, QAccessible::LineBoundary, &start, &end), QStringLiteral("hi\n"));
  EXPECT_EQ(std::vector({start, end}), std::vector({hi, hi + 3}));
  // The same offset asked by character gives just the "i", from hi + 1 to hi + 2.
  EXPECT_EQ(text->textAtOffset(hi + 1, QAccessible::CharBoundary, &start, &end), QStringLiteral("i"));
  EXPECT_EQ(std::vector({start, end}), std::vector({hi + 1, hi + 2}));

  // The cursor waits after the new prompt, at the text's end; the
  // characters before it lie left of each other on one row.
  EXPECT_EQ(text->cursorPosition(), text->characterCount());
  // The exact pixels depend on the font, so only the relation of the two rectangles is checked.
  const QRect h = text->characterRect(hi), i = text->characterRect(hi + 1);
  EXPECT_FALSE(h.isEmpty());
  EXPECT_EQ(i.top(), h.top());
  EXPECT_GT(i.left(), h.left());
  EXPECT_EQ(text->selectionCount(), 0);
}

}  // namespace
