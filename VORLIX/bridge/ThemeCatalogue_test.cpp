// The theme menu's built-in themes as the core finds them: each name of the
// catalogue loads without a diagnostic, and its background is light or dark
// as the catalogue says.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Rgba.h"
#include "bridge/ThemePickerEntry.h"
#include "bridge/testing/CoreForTests.h"

namespace vorlix {
namespace {

double lightness(const Rgba& colour) { return 0.2126 * colour.red + 0.7152 * colour.green + 0.0722 * colour.blue; }

TEST(ThemeCatalogue, EveryThemeLoadsWithoutADiagnosticAndLooksAsItsSectionSays) {
  for (const auto catalogue : {ThemePickerEntry::lightThemes(), ThemePickerEntry::darkThemes()}) {
    for (const ThemePickerEntry& entry : catalogue) {
      const testing::LoadedConfig loaded("theme = " + std::string(entry.themeName) + "\n");
      EXPECT_EQ(loaded.config().errors(), std::vector<std::string>()) << entry.themeName;
      const bool dark = lightness(loaded.config().backgroundColor()) < 0.5;
      EXPECT_EQ(dark, entry.mode == ThemePickerEntry::Mode::dark) << entry.themeName;
    }
  }
}

TEST(ThemeCatalogue, ANameNoFolderHoldsIsADiagnostic) {
  const testing::LoadedConfig loaded("theme = No Such Theme\n");
  const std::vector<std::string> errors = loaded.config().errors();
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(errors.front().find("No Such Theme"), std::string::npos) << errors.front();
}

}  // namespace
}  // namespace vorlix
