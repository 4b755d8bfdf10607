// The application every ui test runs in is alike on every machine.

#include <gtest/gtest.h>

#include <QtGui/QFontInfo>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QApplication>
#include <QtWidgets/QStyle>
#include <QtWidgets/QWidget>

namespace {

TEST(UiTestMain, RunsOffscreenInFusionAtScaleOne) {
  EXPECT_EQ(QGuiApplication::platformName(), QStringLiteral("offscreen"));
  EXPECT_EQ(QApplication::style()->name(), QStringLiteral("fusion"));
  QWidget widget;
  EXPECT_EQ(widget.devicePixelRatioF(), 1.0);
}

TEST(UiTestMain, TextIsDejaVuSansTenPointFromTheTestsOwnFonts) {
  const QFontInfo font(QApplication::font());
  EXPECT_EQ(font.family(), QStringLiteral("DejaVu Sans"));
  EXPECT_EQ(font.pointSize(), 10);
  // Installed on the machine, and not among the tests' fonts.
  const QFontInfo other(QFont(QStringLiteral("JetBrains Mono")));
  EXPECT_NE(other.family(), QStringLiteral("JetBrains Mono"));
}

}  // namespace
