#include "ui/kit/WindowAppearance.h"

#include <cmath>
#include <utility>

#include <QtGui/QPalette>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

#include "base/Rgba.h"

namespace {

using vorlix::Appearance;

double luminance(const QColor& colour) {
  return vorlix::Rgba{colour.redF(), colour.greenF(), colour.blueF()}.luminance();
}

TEST(WindowAppearance, TheLookIsSetOnThatWindowAndItsChildrenOnly) {
  const QPalette application = QApplication::palette();
  QWidget dark;
  auto* label = new QLabel(QStringLiteral("text"), &dark);
  QWidget untouched;
  vorlix::ui::applyAppearance(&dark, Appearance::dark);

  EXPECT_LT(luminance(dark.palette().color(QPalette::Window)), 0.5);
  EXPECT_GT(luminance(label->palette().color(QPalette::WindowText)), 0.5);
  EXPECT_EQ(untouched.palette(), application);
  EXPECT_EQ(QApplication::palette(), application);

  vorlix::ui::applyAppearance(&dark, Appearance::light);
  EXPECT_GT(luminance(dark.palette().color(QPalette::Window)), 0.5);
  EXPECT_LT(luminance(label->palette().color(QPalette::WindowText)), 0.5);
}

// Text stands out from its background in both looks, and disabled text is
// greyed: between its background and enabled text.
TEST(WindowAppearance, TextStandsOutFromItsBackground) {
  const std::pair<QPalette::ColorRole, QPalette::ColorRole> pairs[] = {
      {QPalette::Window, QPalette::WindowText},   {QPalette::Base, QPalette::Text},
      {QPalette::Button, QPalette::ButtonText},   {QPalette::Highlight, QPalette::HighlightedText},
      {QPalette::ToolTipBase, QPalette::ToolTipText},
  };
  for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
    QWidget window;
    vorlix::ui::applyAppearance(&window, appearance);
    const QPalette& palette = window.palette();
    for (const auto& [background, text] : pairs) {
      SCOPED_TRACE(testing::Message() << "appearance " << int(appearance) << ", role " << int(background));
      EXPECT_GT(std::abs(luminance(palette.color(QPalette::Active, background)) -
                         luminance(palette.color(QPalette::Active, text))),
                0.4);
    }
    for (const QPalette::ColorRole text : {QPalette::WindowText, QPalette::ButtonText}) {
      SCOPED_TRACE(testing::Message() << "appearance " << int(appearance) << ", disabled role " << int(text));
      const double background = luminance(palette.color(QPalette::Disabled, QPalette::Window));
      const double enabled = luminance(palette.color(QPalette::Active, text));
      const double disabled = luminance(palette.color(QPalette::Disabled, text));
      EXPECT_GT(std::abs(disabled - enabled), 0.1);
      EXPECT_GT(std::abs(disabled - background), 0.1);
      EXPECT_LT((disabled - background) * (disabled - enabled), 0);
    }
  }
}

}  // namespace
