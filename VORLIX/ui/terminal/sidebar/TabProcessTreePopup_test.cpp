/*
 * Opens the popup beside a visible row, beside the host when the anchor is hidden, and with
 * neither shown, comparing global x positions.
 */
#include "ui/terminal/sidebar/TabProcessTreePopup.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QtTest/QTest>

#include "base/testing/ManualMainQueue.h"

namespace vorlix::ui {
namespace {

TEST(TabProcessTreePopup, StandsAtTheRightEdgeOfTheAnchorOrOfTheHostWhenTheAnchorIsHidden) {
  testing::ManualMainQueue queue;
  QWidget host;
  host.resize(300, 200);
  QWidget* const row = new QWidget(&host);
  row->setGeometry(10, 20, 120, 30);
  host.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));

  // The test's own process id is used because that process surely exists.
  QWidget* const popup = showProcessTreePopup(static_cast<std::int32_t>(::getpid()), row, &host, queue);
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->isVisible());
  EXPECT_TRUE(popup->windowFlags().testFlag(Qt::Popup));
  EXPECT_EQ(popup->x(), row->mapToGlobal(QPoint(row->width(), 0)).x());
  popup->close();

  // Never shown, so the host's right edge has to be used instead.
  QWidget hidden;
  QWidget* const fallback = showProcessTreePopup(static_cast<std::int32_t>(::getpid()), &hidden, &host, queue);
  ASSERT_NE(fallback, nullptr);
  EXPECT_EQ(fallback->x(), host.mapToGlobal(QPoint(host.width(), 0)).x());
  fallback->close();

  // With no visible widget to stand beside, no popup is made.
  EXPECT_EQ(showProcessTreePopup(1, &hidden, nullptr, queue), nullptr);
}

}  // namespace
}  // namespace vorlix::ui
