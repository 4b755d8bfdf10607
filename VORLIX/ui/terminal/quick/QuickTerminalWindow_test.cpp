/*
 * Drives the quick terminal's window directly, reading its state back through Qt's own getters.
 * The tests cover the flags and role, the initial frame that overrides other geometry requests
 * until it is cleared, and the end callbacks of slides.
 */
#include "ui/terminal/quick/QuickTerminalWindow.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>

#include <gtest/gtest.h>

#include "ui/terminal/windows/QtWindowSystem.h"

namespace vorlix::ui {
namespace {

TEST(QuickTerminalWindow, IsAFramelessToolWindowKeptAboveUnderItsRole) {
  const QuickTerminalWindow window(QuickTerminalPosition::top);
  EXPECT_EQ(window.objectName(), QStringLiteral("com.tobrennik.nimbrel.quickTerminal"));
  EXPECT_EQ(window.windowRole(), QStringLiteral("com.tobrennik.nimbrel.quickTerminal"));
  const Qt::WindowFlags flags = window.windowFlags();
  // Qt's window types share bits, so the type is compared whole under its mask; testFlag suits the
  // single-bit hints below.
  EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Tool);
  EXPECT_TRUE(flags.testFlag(Qt::FramelessWindowHint));
  EXPECT_TRUE(flags.testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_FALSE(window.isRestorable());
}

TEST(QuickTerminalWindow, WhileItsInitialFrameIsSetEveryGeometryIsThatFrame) {
  QuickTerminalWindow window(QuickTerminalPosition::top);
  const Rect initial{{0, 200}, {640, 300}};
  window.setInitialFrame(initial);
  window.setGeometry(QRect(10, 10, 100, 100));
  EXPECT_EQ(window.geometry(), toQtCoordinates(initial));
  window.setFrame({{5, 5}, {200, 200}}, true);
  EXPECT_EQ(window.geometry(), toQtCoordinates(initial));
  window.setInitialFrame(std::nullopt);
  window.setGeometry(QRect(10, 10, 100, 100));
  EXPECT_EQ(window.geometry(), QRect(10, 10, 100, 100));
}

TEST(QuickTerminalWindow, ASlideReplacedByAnotherEndsFirstAndEachReportsItsEnd) {
  QuickTerminalWindow window(QuickTerminalPosition::top);
  std::vector<std::string> ended;
  // Five seconds is far longer than the test runs, so "in" can only be reported because the second
  // slide replaces this one.
  window.animate({{0, 0}, {400, 200}}, 1, std::chrono::seconds(5), [&] { ended.emplace_back("in"); });
  EXPECT_TRUE(ended.empty());
  // With no duration the slide finishes inside the call, so the end frame and opacity can be read
  // without waiting.
  window.animate({{0, 0}, {300, 100}}, 0, std::chrono::seconds(0), [&] { ended.emplace_back("out"); });
  EXPECT_EQ(ended, (std::vector<std::string>{"in", "out"}));
  EXPECT_EQ(window.geometry().size(), QSize(300, 100));
  EXPECT_DOUBLE_EQ(window.windowOpacity(), 0);
}

}  // namespace
}  // namespace vorlix::ui
