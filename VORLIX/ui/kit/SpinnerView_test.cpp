/*
 * Checks the spinner's arc, colour and motion, and those of the pulsing dot beside it. Colours are
 * read from rendered pictures and from the views' own values; motion is read from the phase, the
 * opacity and whether the view is looping. Tests of running motion first wait for the window to be
 * exposed, and then either wait for the phase to move or seek to a fixed time.
 */
#include "ui/kit/SpinnerView.h"

#include <gtest/gtest.h>

#include <QtTest/QTest>

#include "platform/testing/FakeAccessibilitySettings.h"
#include "ui/kit/PulsingDotView.h"
#include "ui/kit/testing/KitPictures.h"

namespace {

using vorlix::testing::FakeAccessibilitySettings;
using vorlix::ui::IndeterminateSpinner;
using vorlix::ui::PulsingDot;
using vorlix::ui::SemanticColor;
using vorlix::ui::SpinnerView;
using vorlix::ui::testing::desktopPalette;
using vorlix::ui::testing::pictureOf;

// The darkest and the lightest colour drawn, by their red.
std::pair<int, int> drawnRedRange(const QImage& image) {
  // Both start outside the range of a colour channel, so a picture with nothing drawn gives {256,
  // -1}, not a colour.
  int darkest = 256;
  int lightest = -1;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QColor pixel = image.pixelColor(x, y);
      // Soft edges and clear ground are left out. A stroke at the 0.55 opacity expected below has
      // an alpha of about 140, so its body still counts.
      if (pixel.alpha() < 128) continue;
      darkest = std::min(darkest, pixel.red());
      lightest = std::max(lightest, pixel.red());
    }
  }
  return {darkest, lightest};
}

TEST(SpinnerView, TooSmallForItsStrokeItKeepsTheArcItHad) {
  QWidget window;
  window.resize(60, 60);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  // A line width of 4 takes 3 pixels from each side, so a side of 6 leaves exactly zero. One such
  // side is enough to keep the old arc, whatever the other is.
  const QSize sizes[] = {{6, 6}, {6, 40}, {40, 6}, {2, 2}, {0, 0}};
  for (const QSize size : sizes) {
    SpinnerView spinner(4, false, &window);
    spinner.show();
    spinner.resize(40, 40);
    const QPainterPath arc = spinner.arc();
    ASSERT_FALSE(arc.isEmpty());
    spinner.resize(size);
    EXPECT_EQ(spinner.arc(), arc) << size.width() << "x" << size.height();
    // Painting has to cope with an arc larger than the view; an empty size leaves no picture to
    // take.
    if (!size.isEmpty()) pictureOf(spinner);
  }
  SpinnerView small(4, false, &window);
  small.resize(6, 6);
  small.show();
  // With no earlier arc to keep, the path stays empty, and painting it is tried as well.
  EXPECT_TRUE(small.arc().isEmpty()) << "never laid out larger";
  pictureOf(small);
}

TEST(SpinnerView, APaletteChangeRecoloursTheSpinnerAndTheDotInPlace) {
  QWidget window;
  window.setPalette(desktopPalette(false));
  auto* const spinner = new SpinnerView(4, false, &window);
  auto* const dot = new vorlix::ui::PulsingDotView(SemanticColor::label, false, &window);
  spinner->setGeometry(0, 0, 40, 40);
  dot->setGeometry(40, 0, 20, 20);
  // The lightest red being 0 means that every counted pixel is black; in the dark palette the
  // darkest being over 250 shows likewise that all are white.
  EXPECT_EQ(drawnRedRange(pictureOf(*spinner)).second, 0) << "black, faded over clear";
  EXPECT_EQ(dot->fillColor(), QColor(Qt::black));

  window.setPalette(desktopPalette(true));
  EXPECT_EQ(spinner->strokeColor().rgb(), QColor(Qt::white).rgb());
  EXPECT_NEAR(spinner->strokeColor().alphaF(), 0.55, 0.01);
  EXPECT_GT(drawnRedRange(pictureOf(*spinner)).first, 250) << "white, the same view";
  EXPECT_EQ(dot->fillColor(), QColor(Qt::white));
}

TEST(SpinnerView, ReduceMotionStillsTheArcAndTheDotAndTurningItOffStartsBoth) {
  FakeAccessibilitySettings settings;
  settings.setReduceMotion(true);
  QWidget window;
  auto* const spinner = new IndeterminateSpinner(24, 3, &window);
  auto* const dot = new PulsingDot(SemanticColor::accent, 10, &window);
  dot->move(30, 0);
  window.resize(60, 30);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  // Time enough for a wrongly started loop to move the phase or the opacity.
  QTest::qWait(100);
  EXPECT_FALSE(spinner->spinner().looping());
  EXPECT_EQ(spinner->spinner().phase(), 0);
  EXPECT_FALSE(dot->dot().looping());
  EXPECT_EQ(dot->dot().opacity(), 1);
  EXPECT_EQ(spinner->accessibleName(), QStringLiteral("In progress"));

  settings.setReduceMotion(false);
  EXPECT_TRUE(spinner->spinner().looping());
  EXPECT_TRUE(dot->dot().looping());
  EXPECT_TRUE(QTest::qWaitFor([&] { return spinner->spinner().phase() > 0 && dot->dot().opacity() < 1; }, 2000));

  // Asked for in mid-motion, so the dot has to return to full opacity and not stop at the value it
  // had reached.
  settings.setReduceMotion(true);
  EXPECT_FALSE(spinner->spinner().looping());
  EXPECT_EQ(dot->dot().opacity(), 1);
}

TEST(PulsingDotView, FadesToAlmostHalfAndBackAndIsOpaqueOutOfItsWindow) {
  QWidget window;
  auto* const dot = new vorlix::ui::PulsingDotView(QColor(Qt::red), true, &window);
  dot->setGeometry(0, 0, 10, 10);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  EXPECT_TRUE(dot->looping());
  // One cycle lasts 1800 ms: down to 0.45 at its half and back. At each quarter the opacity is
  // midway, (1 + 0.45) / 2 = 0.725.
  const std::pair<int, double> times[] = {{0, 1.0}, {450, 0.725}, {900, 0.45}, {1350, 0.725}, {1800, 1.0}};
  for (const auto& [milliseconds, opacity] : times) {
    dot->seek(std::chrono::milliseconds(milliseconds));
    EXPECT_NEAR(dot->opacity(), opacity, 0.01) << milliseconds << " ms";
  }
  dot->seek(std::chrono::milliseconds(900));
  // Without a parent the dot has no one to delete it, hence the delete at the end.
  dot->setParent(nullptr);
  EXPECT_FALSE(dot->looping());
  EXPECT_EQ(dot->opacity(), 1);
  delete dot;
}

TEST(SpinnerView, TheSameValuesRestartNothing) {
  QWidget window;
  auto* const spinner = new SpinnerView(4, true, &window);
  spinner->setGeometry(0, 0, 30, 30);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  // The phase has to be clear of zero first, or a restart could not be told from a turn that went
  // on.
  ASSERT_TRUE(QTest::qWaitFor([&] { return spinner->phase() > 0.05; }, 2000));
  const QPainterPath arc = spinner->arc();
  const double phase = spinner->phase();
  spinner->update(4, true);
  EXPECT_TRUE(spinner->looping());
  EXPECT_GE(spinner->phase(), phase) << "the turn went on";
  EXPECT_EQ(spinner->arc(), arc);
  // The inset grows from 3 to 4, so in a view of 30 the arc's radius falls from 12 to 11.
  spinner->update(6, true);
  EXPECT_NE(spinner->arc(), arc) << "a new line width lays the arc out again";
  spinner->update(6, false);
  EXPECT_FALSE(spinner->looping());
  EXPECT_EQ(spinner->phase(), 0);
}

}  // namespace
