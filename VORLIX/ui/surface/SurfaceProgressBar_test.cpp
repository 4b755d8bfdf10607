/*
 * Tests the progress bar in a real, shown widget: each test gives it a report and then looks at
 * the state it exposes, the pixels it paints or its accessible element. The fixture places the bar
 * in its pane before anything is shown, since the bouncing segment runs only while the bar is
 * visible. Fills are eased, so the tests poll for the final value before they take a picture.
 */
#include "ui/surface/SurfaceProgressBar.h"

#include <gtest/gtest.h>

#include <QtGui/QAccessible>
#include <QtTest/QTest>

#include "ui/kit/KitColors.h"
#include "ui/kit/testing/KitPictures.h"

namespace {

using vorlix::Action::ProgressReport;
using vorlix::ui::SurfaceProgressBar;
using State = ProgressReport::State;
using vorlix::ui::testing::pictureOf;

// A bar along the top of a pane 400 wide.
class ProgressBar : public ::testing::Test {
 protected:
  void SetUp() override {
    pane.resize(400, 100);
    bar->place();
    bar->show();
    pane.show();
  }

  QColor accent() const { return vorlix::ui::semanticColor(vorlix::ui::SemanticColor::accent, bar->palette()); }

  QWidget pane;
  // The pane owns the bar as its Qt child and deletes it. It must stay declared after the pane,
  // whose address its initialiser takes.
  SurfaceProgressBar* bar = new SurfaceProgressBar(&pane);
};

TEST_F(ProgressBar, AKnownPercentageFillsThatShareInTheAccentEasedOverAFifthOfASecond) {
  EXPECT_EQ(bar->geometry(), QRect(0, 0, 400, 2));
  EXPECT_TRUE(bar->testAttribute(Qt::WA_TransparentForMouseEvents));
  bar->setReport({State::set, 42});
  EXPECT_LT(*bar->shownFill(), 0.42) << "eased, not at once";
  EXPECT_TRUE(QTest::qWaitFor([&] { return bar->shownFill() == 0.42; }, 2000));
  EXPECT_FALSE(bar->bouncing());
  const QImage picture = pictureOf(*bar);
  for (const int row : {0, 1}) {
    EXPECT_EQ(picture.pixelColor(1, row), accent());
    // 42 percent of 400 pixels is 168, so column 166 lies inside the fill and column 170 is
    // already clear.
    EXPECT_EQ(picture.pixelColor(166, row), accent());
    EXPECT_EQ(picture.pixelColor(170, row).alpha(), 0);
    EXPECT_EQ(picture.pixelColor(399, row).alpha(), 0);
  }
  // A pause without a percentage counts as a full bar, so even the last column takes the warning
  // colour.
  bar->setReport({State::pause, std::nullopt});
  EXPECT_TRUE(QTest::qWaitFor([&] { return bar->shownFill() == 1.0; }, 2000));
  EXPECT_EQ(pictureOf(*bar).pixelColor(399, 1), vorlix::ui::DesignColor::warning());
}

TEST_F(ProgressBar, WithoutAPercentageASegmentBouncesOverAFaintTrackWhileShown) {
  bar->setReport({State::error, std::nullopt});
  EXPECT_EQ(bar->shownFill(), std::nullopt);
  EXPECT_EQ(bar->barColor(), vorlix::ui::DesignColor::danger());
  EXPECT_TRUE(bar->bouncing());
  const QImage picture = pictureOf(*bar);
  int solid = 0;
  for (int x = 0; x < 400; ++x) {
    const int alpha = picture.pixelColor(x, 0).alpha();
    // Pixels outside the segment show the track at 0.3 of full alpha, 76.5 of 255; the tolerance
    // of 1 admits either rounding.
    if (alpha == 255) ++solid;
    else EXPECT_NEAR(alpha, 0.3 * 255, 1) << x;
  }
  // A quarter of the width, give or take the pixels it straddles.
  EXPECT_NEAR(solid, 100, 1);
  bar->hide();
  EXPECT_FALSE(bar->bouncing());
  bar->show();
  EXPECT_TRUE(bar->bouncing());
  bar->setReport({State::set, 10});
  EXPECT_FALSE(bar->bouncing());
}

TEST_F(ProgressBar, ReadersSeeOneElementWithTheReportsLabelAndValue) {
  bar->setReport({State::pause, std::nullopt});
  QAccessibleInterface* const element = QAccessible::queryAccessibleInterface(bar);
  ASSERT_NE(element, nullptr);
  EXPECT_EQ(element->role(), QAccessible::ProgressBar);
  EXPECT_EQ(element->text(QAccessible::Name), QStringLiteral("Terminal progress - Paused"));
  EXPECT_EQ(element->text(QAccessible::Value), QStringLiteral("100 percent complete"));
  EXPECT_EQ(element->childCount(), 0);
  bar->setReport({State::indeterminate, std::nullopt});
  EXPECT_EQ(element->text(QAccessible::Value), QStringLiteral("Operation in progress"));
}

}  // namespace
