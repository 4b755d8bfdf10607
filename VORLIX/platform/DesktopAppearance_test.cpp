/*
 * Checks the free mapping functions with tables of cases, then the service's precedence,
 * publishing and installation through a fake that lets a test feed in the desktop's reports. Tests
 * of the service build their own fake, so no look carries over from one to the next.
 */
#include "platform/DesktopAppearance.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/testing/FakeDesktopAppearance.h"

namespace vorlix {
namespace {

using testing::FakeDesktopAppearance;

// The lightness here is 0.94, while darkWindow has (0.16 + 0.18) / 2 = 0.17, so the two fall
// clearly on opposite sides of one half.
constexpr Rgba lightWindow{0.94, 0.94, 0.94};
constexpr Rgba darkWindow{0.16, 0.16, 0.18};

TEST(DesktopAppearance, ThePortalsNumbersAreItsSchemes) {
  EXPECT_EQ(desktopColorSchemeFromPortal(0), DesktopColorScheme::noPreference);
  EXPECT_EQ(desktopColorSchemeFromPortal(1), DesktopColorScheme::dark);
  EXPECT_EQ(desktopColorSchemeFromPortal(2), DesktopColorScheme::light);
  // 3 is outside the mapped numbers and takes the default branch.
  EXPECT_EQ(desktopColorSchemeFromPortal(3), DesktopColorScheme::noPreference);
}

TEST(DesktopAppearance, ThePortalsContrastWinsOverGnomesHighContrast) {
  struct Case {
    std::optional<std::uint32_t> portal;
    std::optional<bool> gnome;
    bool increases;
  };
  // Two cases set the sources against each other: portal 0 beats GNOME's true, and portal 1 beats
  // its false. Portal 2 is not 1 and reads as no.
  const Case cases[] = {{std::nullopt, std::nullopt, false}, {std::nullopt, true, true}, {1, std::nullopt, true},
                        {0, true, false},                    {2, std::nullopt, false}, {1, false, true}};
  for (const Case& c : cases) EXPECT_EQ(increasesContrast(c.portal, c.gnome), c.increases);
}

TEST(DesktopAppearance, AWindowColourIsDarkBelowHalfItsLightness) {
  // The greys at 0.5 and 0.49 bracket the limit, which itself counts as light. {0, 0, 0.9} gives
  // 0.45 and is dark.
  const struct {
    Rgba window;
    Appearance expected;
  } cases[] = {
      {{0, 0, 0}, Appearance::dark},
      {{1, 1, 1}, Appearance::light},
      {{0.5, 0.5, 0.5}, Appearance::light},
      {{0.49, 0.49, 0.49}, Appearance::dark},
      // Lightness, not brightness: pure blue is as light as mid grey.
      {{0, 0, 1}, Appearance::light},
      {{0, 0, 0.9}, Appearance::dark},
      {{1, 0.2, 0}, Appearance::light},
  };
  for (const auto& [window, expected] : cases) {
    EXPECT_EQ(appearanceOfWindowColor(window), expected) << window.hexString();
  }
}

TEST(DesktopAppearance, TheSchemeDecidesAndNoPreferenceLeavesItToThePalette) {
  const struct {
    DesktopColorScheme scheme;
    Rgba window;
    Appearance expected;
  } cases[] = {
      {DesktopColorScheme::dark, lightWindow, Appearance::dark},
      {DesktopColorScheme::light, darkWindow, Appearance::light},
      {DesktopColorScheme::noPreference, darkWindow, Appearance::dark},
      {DesktopColorScheme::noPreference, lightWindow, Appearance::light},
  };
  for (const auto& [scheme, window, expected] : cases) {
    FakeDesktopAppearance appearance;
    appearance.setWindowColor(window);
    appearance.setColorScheme(scheme);
    EXPECT_EQ(appearance.desktopAppearance(), expected);
    // No application look is set, so the effective look must equal the desktop's.
    EXPECT_EQ(appearance.effectiveAppearance().get(), expected);
  }
}

TEST(DesktopAppearance, TheApplicationsOwnLookWinsUntilItIsCleared) {
  FakeDesktopAppearance appearance;
  appearance.setColorScheme(DesktopColorScheme::dark);
  appearance.setApplicationAppearance(Appearance::light);
  EXPECT_EQ(appearance.effectiveAppearance().get(), Appearance::light);
  appearance.setColorScheme(DesktopColorScheme::noPreference);
  appearance.setWindowColor(darkWindow);
  // The override hides the two reports above, but they are still stored, as the next check shows.
  EXPECT_EQ(appearance.effectiveAppearance().get(), Appearance::light);
  EXPECT_EQ(appearance.desktopAppearance(), Appearance::dark);
  appearance.setApplicationAppearance(std::nullopt);
  EXPECT_EQ(appearance.effectiveAppearance().get(), Appearance::dark);
}

TEST(DesktopAppearance, PublishesEachChangeOfTheEffectiveLookOnce) {
  FakeDesktopAppearance appearance;
  std::vector<Appearance> seen;
  // Observing delivers the current value at once, hence the leading light in the expected list.
  const Connection observing = appearance.effectiveAppearance().observe([&](Appearance value) { seen.push_back(value); });
  appearance.setColorScheme(DesktopColorScheme::dark);
  appearance.setWindowColor(darkWindow);                    // the scheme still decides
  appearance.setColorScheme(DesktopColorScheme::noPreference);  // the dark palette: no change
  appearance.setColorScheme(DesktopColorScheme::light);
  appearance.setApplicationAppearance(Appearance::dark);
  appearance.setApplicationAppearance(Appearance::dark);
  // The six calls change the look three times: to dark, to light by the scheme, and to dark by the
  // override.
  EXPECT_EQ(seen, (std::vector{Appearance::light, Appearance::dark, Appearance::light, Appearance::dark}));
}

TEST(DesktopAppearance, AFakeIsTheInstalledServiceWhileItLives) {
  // Compared with later instead of null, so the test holds whatever was installed before it.
  DesktopAppearance* const before = DesktopAppearance::installed();
  {
    FakeDesktopAppearance appearance;
    EXPECT_EQ(&DesktopAppearance::shared(), &appearance);
  }
  EXPECT_EQ(DesktopAppearance::installed(), before);
}

}  // namespace
}  // namespace vorlix
