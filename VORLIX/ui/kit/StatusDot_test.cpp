/*
 * Checks by pixels and geometry where two small views put what they show. The status dot is
 * rendered, and the bounds of its drawn pixels are compared with the square it should fill; the
 * empty state is laid out in a shown pane, and its width and the places of its lines are compared
 * for both alignments.
 */
#include "ui/kit/StatusDot.h"

#include <gtest/gtest.h>

#include <QtTest/QTest>

#include "ui/kit/EmptyStateView.h"
#include "ui/kit/testing/KitPictures.h"

namespace {

using vorlix::ui::StatusDot;
using vorlix::ui::testing::pictureOf;

TEST(StatusDot, TheRingLiesWhollyInsideItsSquareAndTheFilledDotCoversItsCentre) {
  // Even and odd sizes: in a view of 16, the 15 cannot be centred exactly.
  for (const int size : {6, 10, 15}) {
    SCOPED_TRACE(size);
    for (const bool filled : {false, true}) {
      StatusDot dot(vorlix::ui::DesignColor::success(), size, filled);
      dot.resize(16, 16);
      const QImage picture = pictureOf(dot);
      QRect square(0, 0, size, size);
      // In whole pixels the centre of 16 is 7, so a square of 6 covers 5 to 10, and one of 15
      // covers 0 to 14 with the spare pixel on the right and at the bottom.
      square.moveCenter(dot.rect().center());
      QRect drawn;
      for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
          // The union grows to the bounds of all pixels with any alpha, so even a faint edge
          // outside the square would fail the comparison.
          if (qAlpha(picture.pixel(x, y)) != 0) drawn |= QRect(x, y, 1, 1);
        }
      }
      EXPECT_EQ(drawn, square) << "touches every side of the square and nothing outside it";
      const int centre = qAlpha(picture.pixel(square.center()));
      if (filled) {
        EXPECT_EQ(centre, 255);
      } else {
        EXPECT_EQ(centre, 0) << "a ring";
      }
    }
  }
}

TEST(EmptyStateView, CentredItFillsTheWidthAndCentresItsLinesLeadingItKeepsToItsContent) {
  for (const Qt::Alignment alignment : {Qt::AlignHCenter, Qt::AlignLeading}) {
    QWidget pane;
    auto* const row = new QHBoxLayout(&pane);
    row->setContentsMargins(0, 0, 0, 0);
    auto* const empty = new vorlix::ui::EmptyStateView(QStringLiteral("No sessions"),
                                                       QStringLiteral("Start one from the toolbar."), std::nullopt,
                                                       alignment, &pane);
    row->addWidget(empty);
    pane.resize(400, 200);
    pane.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pane));
    const bool centred = alignment == Qt::AlignHCenter;
    SCOPED_TRACE(centred ? "centred" : "leading");
    if (centred) {
      EXPECT_EQ(empty->width(), 400);
      EXPECT_TRUE(empty->message()->alignment() & Qt::AlignHCenter);
      EXPECT_EQ(empty->title()->geometry().center().x(), empty->rect().center().x());
    } else {
      // Well under the pane's 400, so the layout has not stretched the view.
      EXPECT_LT(empty->width(), 300);
      EXPECT_EQ(empty->width(), empty->sizeHint().width());
      EXPECT_TRUE(empty->message()->alignment() & Qt::AlignLeading);
      EXPECT_EQ(empty->title()->x(), 0);
    }
    EXPECT_EQ(empty->title()->y(), 6) << "the padding on top";
    // QRect's bottom() is the last row inside the title, so the row below it is one further, and
    // then come 6 pixels of spacing.
    EXPECT_EQ(empty->message()->y(), empty->title()->geometry().bottom() + 1 + 6);
  }
}

}  // namespace
