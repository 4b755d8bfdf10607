/*
 * Checks the filtering of the theme list against real theme files in a temporary folder: which
 * names a search finds, how a background sorts a theme into dark or light, and where selection and
 * scroll position end up. ThemesFolder writes the files and builds the browser state over them; a
 * test then types a search or sets the colour filter, runs filterThemes and compares the names
 * shown. The selection tests call filterThemes once before setting a position, because a position
 * only has meaning in a filled list.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "cli/ThemePreview.h"
#include "platform/TestEnvironment.h"
#include "support/FileContents.h"
#include "support/TemporaryDirectory.h"

namespace nimbrel::cli::listThemes {
namespace {

using ::testing::ElementsAreArray;

// A themes folder: each theme a file named as the theme, with its
// background, or empty when it has none.
class ThemesFolder {
 public:
  // Writes the files first and creates the state last, since the state is given entries_, a vector
  // that can move its elements while it grows.
  explicit ThemesFolder(const std::vector<std::pair<std::string, std::string>>& themes) {
    environment_.variables = {{"HOME", folder_ / "home"}};
    for (const auto& [name, contents] : themes) {
      const std::string& path = paths_.emplace_back(folder_ / name);
      testing::writeFile(path, contents);
      entries_.push_back({path, names_.emplace_back(name)});
    }
    state = std::make_unique<ThemePreview>(heapAllocator(), entries_, environment_);
  }

  // Types `text` into the search field and rebuilds the list.
  void type(std::string_view text) {
    ASSERT_TRUE(state->text_input.insertSliceAtCursor(text));
    ASSERT_TRUE(filterThemes(*state));
  }

  // The filtered list holds indexes into the themes, which have the same order as entries_.
  std::vector<std::string> shown() const {
    std::vector<std::string> names;
    for (const std::size_t index : state->filtered) names.emplace_back(entries_[index].theme);
    return names;
  }

  std::unique_ptr<ThemePreview> state;

 private:
  testing::TemporaryDirectory folder_;
  platform::testing::TestEnvironment environment_;
  // A deque leaves its elements in place when it grows at the end, so references to earlier paths
  // and names stay valid; a vector would move them.
  std::deque<std::string> paths_;
  std::deque<std::string> names_;
  std::vector<ThemeEntry> entries_;
};

std::string background(const char* hex) { return std::string("background = ") + hex + "\n"; }

// The two greys lie on either side of the 0.5 limit. "Empty" stands for a file that doesn't load,
// "Unset" for one that loads but sets no background.
const std::vector<std::pair<std::string, std::string>> fixture = {
    {"Black", background("#000000")},   {"Empty", ""},
    {"Grey 127", background("#7f7f7f")}, {"Grey 128", background("#808080")},
    {"Rose Pine", background("#191724")}, {"Rose Pine Dawn", background("#faf4ed")},
    {"Ros\xC3\xA9", background("#232136")}, {"White", background("#ffffff")},
    {"Unset", "foreground = #123456\n"},
};

// "rp" finds "Rose Pine" because r and p occur in that order with other letters between them. The
// upper-case search shows that only ASCII is folded: the two bytes of é are compared as they are.
// Blanks alone hold no word and let every theme through.
TEST(ThemeFilter, SearchWordsAreSubsequencesOfTheNameWithAsciiFolded) {
  struct Case {
    std::string search;
    std::vector<std::string> shown;
  };
  const Case cases[] = {
      {"rose pine", {"Rose Pine", "Rose Pine Dawn"}},
      {"rp", {"Rose Pine", "Rose Pine Dawn"}},
      {"ROS\xC3\xA9", {"Ros\xC3\xA9"}},
      {"  ", {"Black", "Empty", "Grey 127", "Grey 128", "Rose Pine", "Rose Pine Dawn", "Ros\xC3\xA9", "White", "Unset"}},
      {"  dawn  pine ", {"Rose Pine Dawn"}},
      {"pine  dawn", {"Rose Pine Dawn"}},
      {"zz", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.search);
    // A new folder per case, since typing adds to what the search field already holds.
    ThemesFolder folder(fixture);
    folder.type(c.search);
    EXPECT_THAT(folder.shown(), ElementsAreArray(c.shown));
  }
}

TEST(ThemeFilter, BrightnessComesFromEachThemesOwnBackground) {
  struct Case {
    ColorSchemeFilter filter;
    std::vector<std::string> shown;
  };
  // The empty file is left out of both; the theme without a background has
  // the default one, dark, whatever theme came before it.
  const Case cases[] = {
      {ColorSchemeFilter::dark, {"Black", "Grey 127", "Rose Pine", "Ros\xC3\xA9", "Unset"}},
      {ColorSchemeFilter::light, {"Grey 128", "Rose Pine Dawn", "White"}},
  };
  for (const Case& c : cases) {
    ThemesFolder folder(fixture);
    folder.state->color_filter = c.filter;
    ASSERT_TRUE(filterThemes(*folder.state));
    EXPECT_THAT(folder.shown(), ElementsAreArray(c.shown));
    // Classified once: a theme changed on disk later keeps its class.
    folder.state->color_filter = ColorSchemeFilter::all;
    ASSERT_TRUE(filterThemes(*folder.state));
    // Without a colour filter the unloadable theme is back: five dark, three light and "Empty"
    // make nine.
    EXPECT_EQ(folder.shown().size(), fixture.size());
  }
}

TEST(ThemeFilter, LuminanceSplitsMidGrey) {
  EXPECT_LT(luminance(127, 127, 127), 0.5f);
  EXPECT_GE(luminance(128, 128, 128), 0.5f);
  EXPECT_NEAR(luminance(128, 128, 128), 0.502f, 0.001f);
  // The three weights are rounded floats, so their sum is compared with a small tolerance.
  EXPECT_FLOAT_EQ(luminance(255, 255, 255), 1.0f);
  EXPECT_FLOAT_EQ(luminance(0, 0, 0), 0.0f);
}

// Seventeen themes, more than the ten up to which a list is shown from its top. "Empty" comes
// first, so "theme a" is at 1 and "theme o" at 15.
std::vector<std::pair<std::string, std::string>> manyThemes() {
  std::vector<std::pair<std::string, std::string>> themes = {{"Empty", ""}};
  for (char letter = 'a'; letter <= 'p'; ++letter) themes.push_back({std::string("theme ") + letter, background("#000000")});
  return themes;
}

TEST(ThemeFilter, TheSelectionStaysWithItsThemeAndKeepsItsRow) {
  ThemesFolder folder(manyThemes());
  ThemePreview& state = *folder.state;
  ASSERT_TRUE(filterThemes(state));
  state.current = 15;  // "theme o"
  state.window = 11;
  // Every name holds a "t": the list is the same, nothing moves.
  folder.type("t");
  // The list hashes to the same value as before, so filterThemes returns before it touches the
  // position.
  EXPECT_EQ(state.current, 15u);
  EXPECT_EQ(state.window, 11u);
  // "Empty" drops out: "theme o" moves up one place and stays four rows
  // below the top.
  folder.type("h");
  // The field now reads "th", and "Empty" has no h.
  ASSERT_EQ(folder.shown().size(), 16u);
  EXPECT_EQ(state.current, 14u);
  EXPECT_EQ(state.window, 10u);
}

TEST(ThemeFilter, AFilteredOutSelectionGoesToTheTop) {
  ThemesFolder folder(manyThemes());
  ThemePreview& state = *folder.state;
  ASSERT_TRUE(filterThemes(state));
  state.current = 14;
  state.window = 10;
  // Position 14 was "theme n". It has no a and drops out, so there is no theme to follow and both
  // values go back to 0.
  folder.type("theme a");
  EXPECT_THAT(folder.shown(), ElementsAreArray({"theme a"}));
  EXPECT_EQ(state.current, 0u);
  EXPECT_EQ(state.window, 0u);
}

TEST(ThemeFilter, AFewThemesShowFromTheTop) {
  ThemesFolder folder(fixture);
  ThemePreview& state = *folder.state;
  ASSERT_TRUE(filterThemes(state));
  state.current = 5;  // "Rose Pine Dawn"
  state.window = 2;
  // "Rosé" isn't found, as é is not an e. The selection was three rows below the top, but two
  // themes are too few to scroll, so the window is 0 and only current follows the theme.
  folder.type("rose");
  EXPECT_THAT(folder.shown(), ElementsAreArray({"Rose Pine", "Rose Pine Dawn"}));
  EXPECT_EQ(state.current, 1u);
  EXPECT_EQ(state.window, 0u);
}

}  // namespace
}  // namespace nimbrel::cli::listThemes
