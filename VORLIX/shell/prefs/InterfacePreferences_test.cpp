/*
 * Checks how the interface preferences load, clamp, store and announce their values. Each test
 * builds its own defaults in a temporary folder and puts a preference object over them, then reads
 * both the object and the stored entry, since the two may differ on purpose. Settings that come
 * from the desktop are driven through fakes. A second object built over the same defaults stands
 * for the next launch.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "base/Defaults.h"
#include "base/testing/ManualMainQueue.h"
#include "base/testing/TemporaryFolder.h"
#include "platform/testing/FakeAccessibilitySettings.h"
#include "platform/testing/FakeDesktopAppearance.h"
#include "shell/prefs/AccessibilityTheme.h"
#include "shell/prefs/ChatTypography.h"
#include "shell/prefs/DensityPreference.h"
#include "shell/prefs/MotionPreferences.h"

namespace vorlix {
namespace {

// The defaults are built from the folder and the queue, so both have to be declared before them;
// members are destroyed in reverse, which ends the defaults first.
struct Store {
  testing::ManualMainQueue queue;
  testing::TemporaryFolder folder;
  Defaults defaults{folder.path(), queue};
};

TEST(InterfacePreferences, NothingStoredGivesTheDefaults) {
  Store store;
  testing::FakeDesktopAppearance desktop;
  // Only the desktop asks for contrast here, so highContrast has to be true while the user's own
  // preference stays false.
  desktop.setIncreaseContrast(true);
  EXPECT_EQ(ChatTypography(store.defaults).scale(), 1.0);
  const AccessibilityTheme theme(store.defaults, &desktop);
  EXPECT_FALSE(theme.userPrefersHighContrast());
  EXPECT_TRUE(theme.highContrast());
  EXPECT_EQ(DensityPreference(store.defaults).density(), DensityPreference::Density::comfortable);
  // Building the objects above must not have written the default scale into the store.
  EXPECT_FALSE(store.defaults.object(ChatTypography::scaleKey).has_value());
}

TEST(ChatTypography, AStoredScaleLoadsClampedAndIsNotWrittenBack) {
  // Positive values are clamped, 0.5 up to 0.85 and 2 down to 1.6, but -1 and 0 load as the
  // default 1.0 and not as the minimum.
  const std::pair<double, double> cases[] = {{0.5, 0.85}, {2, 1.6}, {-1, 1.0}, {0, 1.0}, {1.2, 1.2}};
  for (const auto& [stored, loaded] : cases) {
    Store store;
    store.defaults.set(std::string(ChatTypography::scaleKey), DefaultsValue(stored));
    EXPECT_EQ(ChatTypography(store.defaults).scale(), loaded) << stored;
    // The stored number stays as it was, so a stored 2 is still 2 although the object reports 1.6.
    EXPECT_EQ(store.defaults.doubleValue(ChatTypography::scaleKey), stored) << stored;
  }
}

TEST(ChatTypography, StepsComeToRestOnTheBoundsAndStoreThem) {
  Store store;
  ChatTypography typography(store.defaults);
  // 1.55 lies 0.05 under the maximum, and one step from there must end on exactly 1.6.
  typography.setScale(1.55);
  typography.increase();
  EXPECT_EQ(typography.scale(), 1.6);
  // Changes the entry behind the object's back. The 1.6 read further down can then only come from
  // the second increase, which shows that a step at the bound stores its value again.
  store.defaults.set(std::string(ChatTypography::scaleKey), DefaultsValue(1.0));
  typography.increase();
  EXPECT_EQ(typography.scale(), 1.6);
  EXPECT_EQ(store.defaults.doubleValue(ChatTypography::scaleKey), 1.6);
  typography.setScale(0.85);
  typography.decrease();
  EXPECT_EQ(typography.scale(), 0.85);
  EXPECT_EQ(store.defaults.doubleValue(ChatTypography::scaleKey), 0.85);
}

TEST(ChatTypography, AnAssignmentOutOfRangeStoresOnlyTheClampedValue) {
  Store store;
  ChatTypography typography(store.defaults);
  std::vector<double> stored;
  const Connection watch = store.defaults.observe(std::string(ChatTypography::scaleKey),
                                                  [&](const std::optional<DefaultsValue>&) {
                                                    // Reads the entry at the moment the observer runs,
                                                    // so a 3 that was stored and then replaced would be
                                                    // noted too.
                                                    stored.push_back(store.defaults.doubleValue(ChatTypography::scaleKey));
                                                  });
  int notices = 0;
  const Connection notified = typography.willChange.connect([&] { ++notices; });
  typography.setScale(3);
  EXPECT_EQ(typography.scale(), 1.6);
  EXPECT_EQ(store.defaults.doubleValue(ChatTypography::scaleKey), 1.6);
  for (const double value : stored) EXPECT_NE(value, 3);
  EXPECT_EQ(notices, 2);  // the assignment of 3 and that of its clamp
}

TEST(AccessibilityTheme, TheDesktopsContrastSwitchesTheColoursWhileRunning) {
  Store store;
  testing::FakeDesktopAppearance desktop;
  desktop.setIncreaseContrast(true);
  AccessibilityTheme theme(store.defaults, &desktop);
  int notices = 0;
  const Connection notified = theme.willChange.connect([&] { ++notices; });
  // The desktop's contrast alone selects this palette; the user's preference was never set.
  EXPECT_EQ(theme.successColor(), (Rgba{0, 0.45, 0.85}));
  EXPECT_EQ(theme.warningColor(), (Rgba{0.85, 0.5, 0}));
  EXPECT_EQ(theme.dangerColor(), (Rgba{0.85, 0.2, 0.05}));
  desktop.setIncreaseContrast(false);
  // The theme was built before the connection was made, so the one notice belongs to the switch to
  // false.
  EXPECT_EQ(notices, 1);
  EXPECT_EQ(theme.successColor().hexString(), "#008000");
  EXPECT_EQ(theme.warningColor().hexString(), "#FFA500");
  EXPECT_EQ(theme.dangerColor().hexString(), "#FF0000");
}

TEST(AccessibilityTheme, TheUsersChoiceIsStoredOnEveryAssignmentAndReloads) {
  Store store;
  AccessibilityTheme theme(store.defaults, nullptr);
  EXPECT_FALSE(theme.highContrast());
  // False is already the current value, yet it must leave an entry; the density preference, by
  // contrast, skips such a write.
  theme.setUserPrefersHighContrast(false);
  EXPECT_TRUE(store.defaults.object(AccessibilityTheme::highContrastKey).has_value());
  theme.setUserPrefersHighContrast(true);
  EXPECT_TRUE(theme.highContrast());
  // A fresh object without a desktop can only have the choice from the defaults.
  EXPECT_TRUE(AccessibilityTheme(store.defaults, nullptr).userPrefersHighContrast());
}

// Letter case and a trailing space both count: "Compact" and "dense " load as comfortable, just as
// if nothing were stored.
TEST(DensityPreference, OnlyAnExactRawValueLoads) {
  const std::pair<const char*, DensityPreference::Density> cases[] = {
      {"compact", DensityPreference::Density::compact},
      {"dense", DensityPreference::Density::dense},
      {"Compact", DensityPreference::Density::comfortable},
      {"dense ", DensityPreference::Density::comfortable},
  };
  for (const auto& [stored, loaded] : cases) {
    Store store;
    store.defaults.set(std::string(DensityPreference::densityKey), DefaultsValue(stored));
    EXPECT_EQ(DensityPreference(store.defaults).density(), loaded) << stored;
  }
}

TEST(DensityPreference, TheCurrentValueWritesNothingButStillNotifies) {
  Store store;
  DensityPreference preference(store.defaults);
  int notices = 0;
  const Connection notified = preference.willChange.connect([&] { ++notices; });
  // Comfortable is already current because nothing is stored, so the assignment gives a notice but
  // no entry.
  preference.setDensity(DensityPreference::Density::comfortable);
  EXPECT_EQ(notices, 1);
  EXPECT_FALSE(store.defaults.object(DensityPreference::densityKey).has_value());
  preference.setDensity(DensityPreference::Density::dense);
  EXPECT_EQ(store.defaults.stringValue(DensityPreference::densityKey), "dense");
  EXPECT_EQ(DensityPreference(store.defaults).density(), DensityPreference::Density::dense);
}

TEST(MotionPreferences, FollowsTheDesktopsReduceMotion) {
  testing::FakeAccessibilitySettings settings;
  settings.setReduceMotion(true);
  MotionPreferences motion(&settings);
  EXPECT_TRUE(motion.shouldReduceMotion());
  int notices = 0;
  const Connection notified = motion.willChange.connect([&] { ++notices; });
  // The first setting came before the object existed, so this change is the one notice counted
  // below.
  settings.setReduceMotion(false);
  EXPECT_FALSE(motion.shouldReduceMotion());
  EXPECT_EQ(notices, 1);
  EXPECT_FALSE(MotionPreferences(nullptr).shouldReduceMotion());
}

}  // namespace
}  // namespace vorlix
