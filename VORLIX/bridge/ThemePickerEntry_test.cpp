/*
 * Checks the theme tables through their public functions: the mode of the entries in each section,
 * the lookup by theme name, and the texts that stand for the modes.
 */
#include "bridge/ThemePickerEntry.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

namespace vorlix {
namespace {

using Mode = ThemePickerEntry::Mode;

TEST(ThemePickerEntry, EachCatalogueSectionHoldsOnlyItsMode) {
  for (const ThemePickerEntry& entry : ThemePickerEntry::lightThemes()) EXPECT_EQ(entry.mode, Mode::light);
  for (const ThemePickerEntry& entry : ThemePickerEntry::darkThemes()) EXPECT_EQ(entry.mode, Mode::dark);
  EXPECT_EQ(ThemePickerEntry::lightThemes().front().displayName, "Builtin Light");
  EXPECT_EQ(ThemePickerEntry::darkThemes().back().displayName, "TokyoNight");
}

TEST(ThemePickerEntry, EveryCatalogueEntryIsFoundByItsOwnThemeName) {
  for (const auto catalogue : {ThemePickerEntry::lightThemes(), ThemePickerEntry::darkThemes()}) {
    // The whole entry is compared, so two differing entries that share a theme name would fail
    // here: the lookup gives the first of them for both.
    for (const ThemePickerEntry& entry : catalogue) EXPECT_EQ(ThemePickerEntry::entry(entry.themeName), entry);
  }
}

TEST(ThemePickerEntry, LookupMatchesTheThemeNameExactly) {
  const std::optional<ThemePickerEntry> github = ThemePickerEntry::entry("GitHub Light Default");
  ASSERT_TRUE(github.has_value());
  EXPECT_EQ(github->displayName, "GitHub Light");
  EXPECT_EQ(github->mode, Mode::light);

  // The first is a display name and not a theme name, the second differs in case and the third
  // ends in a space; nothing is trimmed or folded.
  for (const std::string_view name : {"GitHub Light", "dracula", "Nord ", "", "My Imported Theme"}) {
    EXPECT_FALSE(ThemePickerEntry::entry(name).has_value()) << name;
  }
}

TEST(ThemePickerEntry, ModesAreNamedByTheirExactTexts) {
  EXPECT_EQ(fromRawValue<Mode>("light"), Mode::light);
  EXPECT_EQ(fromRawValue<Mode>("dark"), Mode::dark);
  EXPECT_EQ(rawValue(Mode::dark), "dark");
  EXPECT_FALSE(fromRawValue<Mode>("Dark").has_value());
}

}  // namespace
}  // namespace vorlix
