// The listing actions through the built program: list-colors against the
// X.Org colour database and the sort program, list-keybinds in its plain
// forms, and both printed on a terminal that tmux plays.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "TmuxPane.h"
#include "VorlixRun.h"

namespace {

using nimbrel::testing::writeFile;
using nimbrel::tools::testing::runCommand;
using nimbrel::tools::testing::shellWord;
using nimbrel::tools::testing::TmuxPane;
using nimbrel::tools::testing::VorlixHome;
using nimbrel::tools::testing::VorlixRun;
using ::testing::HasSubstr;
using ::testing::Not;

// A final newline adds no empty last entry, but blank lines in between are kept: "a\n\nb\n" gives
// three entries. The tests that count rows rely on this.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> all;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) all.push_back(line);
  return all;
}

// A name with its case and blanks ignored.
std::string normalized(const std::string& name) {
  // The X.Org file may spell one colour both as "light blue" and as "LightBlue"; both become
  // "lightblue" here, so a lookup finds the value under either spelling.
  std::string key;
  for (const char c : name) {
    // std::tolower is undefined for a negative char, hence the cast.
    if (c != ' ') key += char(std::tolower(static_cast<unsigned char>(c)));
  }
  return key;
}

struct ColorLine {
  std::string name;
  std::string value;  // six hexadecimal digits
};

// Splits each "name = #rrggbb" line. A line of another shape fails the test but does not stop it,
// and is left out of the result.
std::vector<ColorLine> colorLines(const std::string& text) {
  std::vector<ColorLine> colors;
  for (const std::string& line : lines(text)) {
    // Found from the right, so the name may hold any text. In "red = #ff0000" the match is at 3,
    // which gives the name "red" and, from 3 + 4, the value "ff0000" without its "#".
    const std::size_t at = line.rfind(" = #");
    EXPECT_NE(at, std::string::npos) << line;
    // EXPECT_NE does not return, and npos must not reach the substr calls below.
    if (at == std::string::npos) continue;
    colors.push_back({line.substr(0, at), line.substr(at + 4)});
  }
  return colors;
}

// The fixture is built anew for each test, so each one runs the program in a fresh home and parses
// that run's output.
class VorlixListColors : public ::testing::Test {
 protected:
  VorlixListColors() : run(home.run("+list-colors --plain")), colors(colorLines(run.out)) {}

  // Members are initialised in the order declared: run needs home, and colors needs run.
  const VorlixHome home;
  const VorlixRun run;
  const std::vector<ColorLine> colors;
};

TEST_F(VorlixListColors, PlainListsEveryNameWithItsValue) {
  EXPECT_EQ(run.status, 0);
  // The X.Org database's names and the web colour additions.
  EXPECT_EQ(colors.size(), 783u);
  EXPECT_THAT(lines(run.out), ::testing::Contains("red = #ff0000"));
  EXPECT_THAT(lines(run.out), ::testing::Contains("tan = #d2b48c"));
  for (const ColorLine& color : colors) {
    // Lower case matters beyond looks: the database test compares these values as text with what
    // "%02x" prints.
    EXPECT_TRUE(std::ranges::all_of(color.value, [](char c) { return std::isxdigit(c) && !std::isupper(c); }))
        << color.name;
  }
  EXPECT_EQ(home.run("+list-colors").out, run.out) << "redirected, the plain form without asking";
}

TEST_F(VorlixListColors, TheOrderIsTheSortProgramsWithLettersFolded) {
  const std::string names = home.directory / "names";
  std::string listed;
  for (const ColorLine& color : colors) listed += color.name + "\n";
  writeFile(names, listed);
  // sort returns its input unchanged only if that was already in order, so the list serves as both
  // input and expected result. LC_ALL=C compares bytes whatever the machine's locale, -f folds the
  // letters, and -s leaves names that differ only in case as listed instead of ordering them by
  // their bytes.
  EXPECT_EQ(runCommand("LC_ALL=C sort -f -s " + shellWord(names)).out, listed);
}

TEST_F(VorlixListColors, EveryNameOfTheDatabaseIsListedWithItsValue) {
  std::map<std::string, std::string> listed;
  // Spellings that normalize alike share one entry, and the last one listed gives its value.
  for (const ColorLine& color : colors) listed[normalized(color.name)] = color.value;
  std::ifstream database("/usr/share/X11/rgb.txt");
  ASSERT_TRUE(database) << "x11-common's colour database";
  std::size_t checked = 0;
  for (std::string line; std::getline(database, line);) {
    // Lines that begin with "!" are the database's comments.
    if (line.empty() || line[0] == '!') continue;
    std::istringstream fields(line);
    int red, green, blue;
    fields >> red >> green >> blue;
    std::string name;
    // std::ws drops the tabs between the numbers and the name; getline then keeps the blanks
    // inside a name such as "ghost white".
    std::getline(fields >> std::ws, name);
    // Six digits and the terminating null: 255 250 250 becomes "fffafa".
    char value[7];
    std::snprintf(value, sizeof value, "%02x%02x%02x", red, green, blue);
    const auto found = listed.find(normalized(name));
    ASSERT_NE(found, listed.end()) << name;
    EXPECT_EQ(found->second, value) << name;
    ++checked;
  }
  // Keeps the test from passing on a file in which the loop found next to nothing.
  EXPECT_GT(checked, 700u);
}

TEST(VorlixListKeybinds, PlainFormsOfTheUsersAndTheDefaultBindings) {
  const VorlixHome home;
  // Taken before the home has a configuration file, so this is the reference for the --default run
  // further down.
  const std::string defaults = home.run("+list-keybinds").out;
  EXPECT_THAT(defaults, HasSubstr("keybind = "));
  writeFile(home.directory / "config/nimbrel/config.nimbrel", "keybind = ctrl+alt+q=new_tab\n");
  const VorlixRun users = home.run("+list-keybinds");
  EXPECT_EQ(users.status, 0);
  EXPECT_THAT(users.out, HasSubstr("keybind = ctrl+alt+q=new_tab\n"));

  // The defaults read no file, so one that would fail to load changes nothing.
  writeFile(home.directory / "config/nimbrel/config.nimbrel", "keybind = ctrl+alt+q=new_tab\nkeybind = bad=\n");
  const VorlixRun plain_defaults = home.run("+list-keybinds --default --plain");
  EXPECT_EQ(plain_defaults.status, 0);
  EXPECT_EQ(plain_defaults.out, defaults);

  const VorlixRun documented = home.run("+list-keybinds --default --docs");
  // With --docs an action's name stands on a comment line of its own, and its text follows,
  // indented, in further comment lines.
  EXPECT_THAT(documented.out, HasSubstr("\n# new_tab\n#   "));
  EXPECT_THAT(documented.out, Not(HasSubstr("ctrl+alt+q")));
}

// A pane of 120 columns runs the action, then prints a prompt.
class VorlixListOnTmux : public ::testing::Test {
 protected:
  // Every line the pane shows or scrolled away, up to the prompt's, which
  // is last; trailing blanks dropped.
  std::vector<std::string> shown(const std::string& arguments) {
    // The home's variables travel on the command line through env, so the program gets them
    // whatever environment tmux gives its pane.
    std::string command = "env";
    for (const auto& [name, value] : home_.variables) command += " " + name + "=" + shellWord(value);
    command += std::string(" ") + NIMBREL_VORLIX + " " + arguments;
    EXPECT_TRUE(tmux_.start(command, 120, 30));
    EXPECT_TRUE(tmux_.waitEnded());
    // From the start of the history to the end of the screen: the colour list is far longer than
    // the pane's 30 rows, so most of it has scrolled away.
    std::vector<std::string> all = lines(tmux_.capture("-S - -E -"));
    // For a line of blanks alone find_last_not_of gives npos, and npos + 1 wraps to 0, so the
    // whole line is erased.
    for (std::string& line : all) line.erase(line.find_last_not_of(' ') + 1);
    while (!all.empty() && all.back().empty()) all.pop_back();
    EXPECT_FALSE(tmux_.alternateScreenOn());
    return all;
  }

  VorlixHome home_;

 private:
  // Declared after home_ because it uses that folder: it is built after it and destroyed before
  // it.
  const TmuxPane tmux_{home_.directory / "tmux", "list"};
};

TEST_F(VorlixListOnTmux, ListColorsPrintsItsColumnsAboveThePrompt) {
  const std::vector<ColorLine> colors = colorLines(home_.run("+list-colors --plain").out);
  ASSERT_FALSE(colors.empty());
  const std::vector<std::string> pane = shown("+list-colors");
  // Three columns of 37 fit in 120; the names run down the columns.
  const std::size_t rows = colors.size() / 3 + 1;
  // The extra line is the prompt. 783 colours give 783 / 3 + 1 = 262 rows, hence 263 lines.
  ASSERT_EQ(pane.size(), rows + 1);
  EXPECT_EQ(pane.back(), "PROMPT>");
  // A cell is a name padded to 22, " = " and the seven characters of "#rrggbb", 32 in all; the
  // other 5 of the 37 are the gap to the next column.
  const auto column = [&](std::size_t row, std::size_t col) { return pane[row].substr(col * 37, 22 + 3 + 7); };
  const auto cell = [&](std::size_t index) {
    const ColorLine& color = colors[index];
    // Needs names of at most 22 characters, since the subtraction is unsigned.
    return color.name + std::string(22 - color.name.size(), ' ') + " = #" + color.value;
  };
  EXPECT_EQ(column(0, 0), cell(0));
  EXPECT_EQ(column(0, 1), cell(rows));
  EXPECT_EQ(column(0, 2), cell(2 * rows));
  EXPECT_EQ(column(rows - 1, 0), cell(rows - 1));
  // The last row is checked in two columns only, as the third may be shorter: 262 rows have 786
  // places for 783 colours, so its last three stay empty.
  EXPECT_EQ(column(rows - 1, 1), cell(2 * rows - 1));
}

TEST_F(VorlixListOnTmux, ListKeybindsPrintsALineABindingAboveThePrompt) {
  const std::vector<std::string> plain = lines(home_.run("+list-keybinds --default").out);
  const std::vector<std::string> pane = shown("+list-keybinds --default");
  ASSERT_EQ(pane.size(), plain.size() + 1) << "the default bindings have no chains";
  EXPECT_EQ(pane.back(), "PROMPT>");
  // Stops one short of the end to leave out the prompt.
  for (std::size_t row = 0; row + 1 < pane.size(); ++row) {
    EXPECT_FALSE(pane[row].empty()) << row;
    // The terminal form shows the bindings without the "keybind = " that starts a line in the
    // plain form.
    EXPECT_EQ(pane[row].find("keybind"), std::string::npos) << pane[row];
  }
}

}  // namespace
