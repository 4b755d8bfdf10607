#include "ui/kit/URLHoverBanner.h"

#include <gtest/gtest.h>

#include <QtTest/QTest>

#include "ui/kit/Weak.h"
#include "ui/kit/testing/Hover.h"

namespace {

using vorlix::ui::testing::hover;
using vorlix::ui::URLHoverBanner;

TEST(URLHoverBanner, ThePointerOnTheLeadingBannerMovesTheLinkToTheTrailingCorner) {
  QWidget pane;
  pane.resize(400, 300);
  auto* const banner = new URLHoverBanner(QStringLiteral("https://example.com/path"), 4, 6, &pane);
  banner->setGeometry(0, 300 - banner->sizeHint().height(), 400, banner->sizeHint().height());
  pane.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&pane));
  auto& leading = banner->leading();
  auto& trailing = banner->trailing();
  EXPECT_EQ(leading.geometry().bottomLeft(), banner->rect().bottomLeft());
  EXPECT_EQ(trailing.geometry().bottomRight(), banner->rect().bottomRight());
  EXPECT_EQ(leading.shownText(), trailing.shownText());

  for (int round = 0; round < 2; ++round) {
    EXPECT_TRUE(leading.shown());
    EXPECT_FALSE(trailing.shown());
    hover(leading, true);
    EXPECT_FALSE(leading.shown());
    EXPECT_TRUE(trailing.shown());
    hover(leading, false);
  }
  hover(trailing, true);
  EXPECT_TRUE(leading.shown()) << "the trailing banner does not move back";
}

TEST(URLHoverBanner, ALinkWiderThanTheViewIsElidedInItsMiddle) {
  QWidget pane;
  pane.resize(120, 100);
  auto* const banner = new URLHoverBanner(QStringLiteral("https://example.com/a/very/long/path/to/the/page.html"), 4, 6,
                                          &pane);
  banner->setGeometry(0, 70, 120, 30);
  pane.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&pane));
  const QString shown = banner->leading().shownText();
  EXPECT_LE(banner->leading().width(), 120);
  EXPECT_TRUE(shown.startsWith(QStringLiteral("http"))) << shown.toStdString();
  EXPECT_TRUE(shown.endsWith(QStringLiteral("html"))) << shown.toStdString();
  EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
}

TEST(Weak, ReadsNothingOnceItsObjectIsReleased) {
  auto owned = std::make_shared<int>(7);
  const vorlix::ui::Weak<int> weak_value(owned);
  ASSERT_EQ(*weak_value.value(), 7);
  owned.reset();
  EXPECT_EQ(weak_value.value(), nullptr);

  auto* const widget = new QWidget;
  const vorlix::ui::Weak<QWidget> weak_widget(widget);
  EXPECT_EQ(weak_widget.value(), widget);
  delete widget;
  EXPECT_EQ(weak_widget.value(), nullptr);
}

}  // namespace
