/*
 * Checks that styles with a Qt shape get exactly that shape, and that no two styles look alike.
 * The second test sorts the cursors into Qt shapes and drawn bitmaps, then compares each group
 * pairwise; a shape and a bitmap differ already by kind.
 */
#include "ui/kit/Cursor.h"

#include <QtGui/QImage>
#include <QtGui/QPixmap>
#include <vector>

#include <gtest/gtest.h>

namespace {

using vorlix::allCursorStyles;
using vorlix::CursorStyle;
using vorlix::cursorStyleName;
using vorlix::ui::Cursor;

TEST(Cursor, TheDefaultIsTheArrowAndQtsShapesServeWhereItHasThem) {
  const std::vector<std::pair<CursorStyle, Qt::CursorShape>> shapes = {
      {CursorStyle::defaultStyle, Qt::ArrowCursor},       {CursorStyle::grabIdle, Qt::OpenHandCursor},
      {CursorStyle::grabActive, Qt::ClosedHandCursor},    {CursorStyle::horizontalText, Qt::IBeamCursor},
      {CursorStyle::link, Qt::PointingHandCursor},        {CursorStyle::resizeUpDown, Qt::SizeVerCursor},
      {CursorStyle::resizeLeftRight, Qt::SizeHorCursor},  {CursorStyle::crosshair, Qt::CrossCursor},
      {CursorStyle::operationNotAllowed, Qt::ForbiddenCursor},
  };
  for (const auto& [style, shape] : shapes) EXPECT_EQ(Cursor::systemCursor(style).shape(), shape) << cursorStyleName(style);
}

TEST(Cursor, TheFifteenStylesGiveFifteenDifferentCursors) {
  std::vector<QImage> drawn;
  std::vector<Qt::CursorShape> shapes;
  for (const CursorStyle style : allCursorStyles) {
    const QCursor cursor = Cursor::systemCursor(style);
    if (cursor.shape() != Qt::BitmapCursor) {
      shapes.push_back(cursor.shape());
      continue;
    }
    const QImage image = cursor.pixmap().toImage();
    ASSERT_FALSE(image.isNull()) << cursorStyleName(style);
    // A hot spot outside the bitmap would make the cursor point at something it does not cover.
    EXPECT_TRUE(image.rect().contains(cursor.hotSpot())) << cursorStyleName(style);
    // Drawn once: the same bitmap every time.
    EXPECT_EQ(Cursor::systemCursor(style).pixmap().cacheKey(), cursor.pixmap().cacheKey());
    drawn.push_back(image);
  }
  // Nine shapes and six bitmaps; a new style changes the sum and fails here.
  EXPECT_EQ(shapes.size() + drawn.size(), 15u);
  for (std::size_t one = 0; one < shapes.size(); ++one) {
    for (std::size_t other = one + 1; other < shapes.size(); ++other) EXPECT_NE(shapes[one], shapes[other]);
  }
  for (std::size_t one = 0; one < drawn.size(); ++one) {
    // Images compare by their pixels, so two styles drawn alike are caught.
    for (std::size_t other = one + 1; other < drawn.size(); ++other) EXPECT_NE(drawn[one], drawn[other]);
  }
}

}  // namespace
