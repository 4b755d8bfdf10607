/*
 * Checks the rule that turns desktop settings into the flag, then the flag's publishing and the
 * static reading through a fake service.
 */
#include "platform/AccessibilitySettings.h"

#include <gtest/gtest.h>

#include "platform/testing/FakeAccessibilitySettings.h"

namespace {

using vorlix::DesktopAnimationSettings;

TEST(AccessibilitySettings, MotionIsReducedWhenEitherDesktopSwitchesAnimationsOff) {
  struct Case {
    DesktopAnimationSettings settings;
    bool reduced;
  };
  // Empty settings, enabled animations or a factor above 0 such as 0.25 leave motion alone; either
  // setting at its off value is enough to reduce it, whatever the other says.
  const Case cases[] = {
      {{}, false},
      {{.animationsEnabled = true}, false},
      {{.animationsEnabled = false}, true},
      {{.animationDurationFactor = 1.0}, false},
      {{.animationDurationFactor = 0.25}, false},
      {{.animationDurationFactor = 0.0}, true},
      {{.animationsEnabled = true, .animationDurationFactor = 0.0}, true},
      {{.animationsEnabled = false, .animationDurationFactor = 2.0}, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(vorlix::reducesMotion(c.settings), c.reduced)
        << c.settings.animationsEnabled.value_or(-1) << " " << c.settings.animationDurationFactor.value_or(-1);
  }
}

TEST(AccessibilitySettings, PublishesChangesAndReadsFalseWithoutAService) {
  EXPECT_FALSE(vorlix::AccessibilitySettings::reducesMotionNow());
  {
    // Constructing the fake is enough to install it; the inner scope ends its life so that the
    // last check can see null.
    vorlix::testing::FakeAccessibilitySettings settings;
    std::vector<bool> published;
    const auto watch = settings.reduceMotion().observe([&](bool reduce) { published.push_back(reduce); });
    settings.setReduceMotion(true);
    EXPECT_TRUE(vorlix::AccessibilitySettings::reducesMotionNow());
    settings.setDesktopAnimations({.animationsEnabled = true, .animationDurationFactor = 0.0});
    settings.setReduceMotion(false);
    // The first false is the value at the time of observing. The factor of 0.0 asks for true
    // again, which is no change and adds no entry.
    EXPECT_EQ(published, (std::vector<bool>{false, true, false}));
  }
  EXPECT_EQ(vorlix::AccessibilitySettings::installed(), nullptr);
}

}  // namespace
