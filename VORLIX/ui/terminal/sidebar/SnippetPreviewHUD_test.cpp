/*
 * Tests the shared preview panel in real time beside a real, active window, to check how long it
 * stays, how its fades interact and that typing goes on undisturbed. Every test uses the same
 * panel, so each one makes a TypingWindow, whose destructor hides it again for the next. The
 * timings are chosen against the panel's stay of 1600 ms and its fades of 120 ms in and 160 ms
 * out.
 */
#include "ui/terminal/sidebar/SnippetPreviewHUD.h"

#include <gtest/gtest.h>

#include <QtCore/QElapsedTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

#include "ui/kit/QtMainQueue.h"

namespace vorlix::ui {
namespace {

// An upper limit, not a delay: the waits return as soon as their condition holds.
constexpr int hud_wait_ms = 5000;

// A window whose line edit stands for the pane being typed in.
struct TypingWindow {
  TypingWindow() {
    auto* const layout = new QVBoxLayout(&window);
    layout->addWidget(pane = new QLineEdit);
    window.setGeometry(200, 150, 800, 500);
    window.show();
    window.activateWindow();
    // The window has to be active before its line edit can gain the focus, so the two waits come
    // in this order.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window, hud_wait_ms));
    pane->setFocus();
    EXPECT_TRUE(QTest::qWaitFor([this] { return pane->hasFocus(); }, hud_wait_ms));
  }
  ~TypingWindow() {
    // The panel is null if no show has happened yet. Once hidden, it is faded in from 0 by the
    // next show().
    if (QWidget* const panel = SnippetPreviewHUD::shared().panel()) panel->hide();
  }

  QtMainQueue queue;
  QWidget window;
  QLineEdit* pane = nullptr;
};

// The search goes down through all children, so the result also holds the name and the fixed
// texts; the tests therefore ask whether it contains a text.
QStringList labelTexts(const QWidget& panel) {
  QStringList texts;
  for (const QLabel* label : panel.findChildren<QLabel*>()) texts << label->text();
  return texts;
}

TEST(SnippetPreviewHUD, StaysUntilItsTimeAfterTheLastShowWithOneFadeIn) {
  TypingWindow typing;
  SnippetPreviewHUD& hud = SnippetPreviewHUD::shared();
  hud.show("Greeting", "hello", &typing.window);
  QWidget* const panel = hud.panel();
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return panel->windowOpacity() == 1.0; }, hud_wait_ms));
  // Uses up over 1000 of the first show's 1600 ms. If the second show did not restart the timer,
  // the panel would begin to fade within the 1400 ms watched below.
  QTest::qWait(1000);
  hud.show("Greeting", "hello again", &typing.window);
  QElapsedTimer since;
  since.start();
  // No second fade-in: the panel stays opaque and up until its time.
  while (since.elapsed() < 1400) {
    ASSERT_TRUE(panel->isVisible()) << since.elapsed();
    ASSERT_EQ(panel->windowOpacity(), 1.0) << since.elapsed();
    QTest::qWait(20);
  }
  EXPECT_TRUE(QTest::qWaitFor([&] { return !panel->isVisible(); }, hud_wait_ms));
  // The panel hides after its 1600 ms stay and the 160 ms fade, so at about 1760 ms.
  EXPECT_GE(since.elapsed(), 1600);
  EXPECT_TRUE(labelTexts(*panel).contains(QStringLiteral("hello again")));
}

// A show while it fades out brings it back to stay, not hidden by the end
// of that fade.
TEST(SnippetPreviewHUD, AShowDuringTheFadeOutBringsItBack) {
  TypingWindow typing;
  SnippetPreviewHUD& hud = SnippetPreviewHUD::shared();
  hud.show("Greeting", "hello", &typing.window);
  QWidget* const panel = hud.panel();
  ASSERT_TRUE(QTest::qWaitFor([&] { return panel->windowOpacity() == 1.0; }, hud_wait_ms));
  hud.dismiss();
  // 60 ms into a fade of 160 ms the opacity is near 0.6, so the panel is caught part-way.
  QTest::qWait(60);
  ASSERT_TRUE(panel->isVisible());
  ASSERT_LT(panel->windowOpacity(), 1.0);
  hud.show("Greeting", "hello again", &typing.window);
  // Long enough for the old fade-out and the new fade-in to have ended, yet well short of the 1600
  // ms after which it would leave by itself.
  QTest::qWait(500);
  EXPECT_TRUE(panel->isVisible());
  EXPECT_EQ(panel->windowOpacity(), 1.0);
}

TEST(SnippetPreviewHUD, NeverTakesTheKeyboardAndHangsBelowTheWindowsTop) {
  TypingWindow typing;
  SnippetPreviewHUD& hud = SnippetPreviewHUD::shared();
  hud.show("Lines", "one\ntwo\nthree\nfour\nfive", &typing.window);
  QWidget* const panel = hud.panel();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(panel, hud_wait_ms));
  // Leaves time for a late change of activation to arrive before the focus is checked.
  QTest::qWait(50);
  EXPECT_EQ(QApplication::activeWindow(), &typing.window);
  EXPECT_TRUE(typing.pane->hasFocus());
  EXPECT_FALSE(panel->isActiveWindow());
  const QRect window = typing.window.frameGeometry();
  EXPECT_EQ(panel->y(), window.top() + SnippetPreviewHUD::belowTop);
  // Halving whole pixels can put the two centres one apart.
  EXPECT_LE(std::abs(panel->geometry().center().x() - window.center().x()), 1);
  EXPECT_GE(panel->width(), SnippetPreviewHUD::minimumWidth);
  EXPECT_LE(panel->width(), SnippetPreviewHUD::maximumWidth);
  EXPECT_TRUE(labelTexts(*panel).contains(QStringLiteral("one\ntwo\nthree…")));

  // Only white space counts as empty. The labels change within show(), so no wait is needed.
  hud.show("Blank", " \n\t ", &typing.window);
  EXPECT_TRUE(labelTexts(*panel).contains(QStringLiteral("(empty)")));
}

}  // namespace
}  // namespace vorlix::ui
