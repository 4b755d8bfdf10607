/*
 * Loads a real configuration for each theme word and checks the appearance that comes out, with
 * backgrounds chosen to sit on and around the limit of "auto".
 */
#include "bridge/WindowAppearance.h"

#include <nimbrel/nimbrel.h>

#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "base/testing/TemporaryFolder.h"
#include "bridge/testing/CoreForTests.h"

namespace vorlix {
namespace {

// The byte colour (0, 204, 68) is the one whose perceived brightness is
// exactly 0.5 in double arithmetic.
constexpr Rgba halfBright{0, 204 / 255.0, 68 / 255.0};
constexpr Rgba white{1, 1, 1};
constexpr Rgba black{0, 0, 0};

using testing::LoadedConfig;

TEST(WindowAppearanceTest, FollowsTheWindowTheme) {
  // Compared exactly on purpose: the halfBright row proves that the limit itself is dark only if
  // the luminance is 0.5 to the last bit.
  ASSERT_EQ(halfBright.luminance(), 0.5);
  struct Case {
    std::string theme;
    Rgba background;
    std::optional<Appearance> expected;
  };
  // One step of green, from 204 to 205, is enough to turn "auto" light. The named themes get the
  // opposite background, which shows they ignore it.
  const Case cases[] = {
      {"dark", white, Appearance::dark},
      {"light", black, Appearance::light},
      {"auto", halfBright, Appearance::dark},
      {"auto", Rgba{0, 205 / 255.0, 68 / 255.0}, Appearance::light},
      {"auto", black, Appearance::dark},
      {"system", white, std::nullopt},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.theme);
    const LoadedConfig config("window-theme = " + test.theme + "\n");
    EXPECT_EQ(windowAppearanceForConfig(config.handle, test.background), test.expected);
  }
}

TEST(WindowAppearanceTest, NothingWithoutAConfiguration) {
  EXPECT_EQ(windowAppearanceForConfig(nullptr, white), std::nullopt);
}

}  // namespace
}  // namespace vorlix
