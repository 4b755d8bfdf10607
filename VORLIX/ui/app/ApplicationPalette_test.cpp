/*
 * Takes one palette object through a series of looks and schemes on a fake desktop and reads the
 * result back from the application. Lightness tells dark from light at each step, and whole
 * palettes are compared where the exact one matters: the platform's while no look is set and after
 * the object goes, Fusion's for an explicit light.
 */
#include "ui/app/ApplicationPalette.h"

#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

#include "platform/testing/FakeDesktopAppearance.h"

namespace vorlix::ui {
namespace {

double windowLightness() { return QApplication::palette().color(QPalette::Window).lightnessF(); }

class ApplicationPaletteTest : public ::testing::Test {
 protected:
  // A light platform palette, as the test's Fusion style gives.
  void SetUp() override { ASSERT_GT(windowLightness(), 0.5); }

  testing::FakeDesktopAppearance appearance;
};

TEST_F(ApplicationPaletteTest, TheApplicationsOwnLookThenTheDesktopsChoosesThePalette) {
  // Copied before the palette object exists, since that object may replace it.
  const QPalette platform = QApplication::palette();
  struct Step {
    const char* what;
    std::optional<Appearance> own;
    DesktopColorScheme scheme;
    bool dark;
  };
  // The order counts, as each step starts from the palette the one before left. The third starts
  // dark with nothing asking for dark, so it would stay dark if the palette in force were judged.
  const Step steps[] = {
      {"no preference", std::nullopt, DesktopColorScheme::noPreference, false},
      {"dark", Appearance::dark, DesktopColorScheme::noPreference, true},
      {"back to none, not kept dark by its own palette", std::nullopt, DesktopColorScheme::noPreference, false},
      {"a dark desktop", std::nullopt, DesktopColorScheme::dark, true},
      {"light over a dark desktop", Appearance::light, DesktopColorScheme::dark, false},
      {"dark over a light desktop", Appearance::dark, DesktopColorScheme::light, true},
  };
  {
    // The inner block ends this object's life before the last check, which needs its destructor to
    // have run.
    ApplicationPalette palette(appearance);
    for (const Step& step : steps) {
      // Either setter may change the palette, so it is checked only once both are set.
      appearance.setColorScheme(step.scheme);
      appearance.setApplicationAppearance(step.own);
      EXPECT_EQ(windowLightness() < 0.5, step.dark) << step.what;
      EXPECT_EQ(appearance.effectiveAppearance().get(), step.dark ? Appearance::dark : Appearance::light)
          << step.what;
    }
    // The last step left a dark look on a light desktop; both are cleared to get back to the
    // platform's palette.
    appearance.setColorScheme(DesktopColorScheme::noPreference);
    appearance.setApplicationAppearance(std::nullopt);
    EXPECT_EQ(QApplication::palette(), platform) << "the platform's own palette for no look at all";
    appearance.setApplicationAppearance(Appearance::light);
    EXPECT_EQ(QApplication::palette(), ApplicationPalette::lightPalette());
  }
  EXPECT_EQ(QApplication::palette(), platform) << "back once the palette goes";
}

}  // namespace
}  // namespace vorlix::ui
