// vorlix-kit run as another program runs it.

#include <cstdint>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ReadPng.h"
#include "RgbaPng.h"
#include "RunCommand.h"
#include "base/testing/TemporaryFolder.h"

namespace {

using nimbrel::tools::testing::CommandOutput;
using nimbrel::tools::testing::Pixel;
using nimbrel::tools::testing::readPng;
using nimbrel::tools::testing::runCommand;

// Runs the built tool through a shell and checks its standard output, its exit status and the PNG
// files it writes. The arguments are shell text, so a word starting with # needs quotes, and
// standard error is discarded. The picture tests share one path: columnPng() writes an input one
// pixel wide, kit() runs a subcommand on it, and expectColumn() compares the result row by row.
// Misuse is expected to give status 2, and a well-formed request that cannot be met status 1.
CommandOutput kit(const std::string& arguments) {
  return runCommand(std::string(VORLIX_KIT_TOOL) + " " + arguments + " 2>/dev/null");
}

// A line feed at the end adds no empty last line, so the count equals the number of lines printed.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> split;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) split.push_back(line);
  return split;
}

TEST(VorlixKit, GlyphsSpellShortcutsAsMenusShowThem) {
  // Modifiers come out as Ctrl, Alt, Shift, Super in whatever order they went in. A plus at the
  // end can be the key itself, as in ctrl++, and upper-casing must reach beyond ASCII. The key
  // delete shows as Backspace; only forwarddelete shows as Del.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"shift+super+k", "Shift+Super+K"}, {"super+shift+k", "Shift+Super+K"}, {"ctrl+alt+return", "Ctrl+Alt+Return"},
      {"/", "/"},                       {"ctrl++", "Ctrl++"},               {"+", "+"},
      {"alt+é", "Alt+É"},               {"escape", "Esc"},                  {"delete", "Backspace"},
      {"forwarddelete", "Del"},         {"space", "Space"},                 {"tab", "Tab"},
      {"up", "Up"},                     {"down", "Down"},                   {"left", "Left"},
      {"right", "Right"},               {"pageup", "PgUp"},                 {"pagedown", "PgDown"},
      {"home", "Home"},                 {"end", "End"},                     {"ctrl+shift+alt+super+1", "Ctrl+Alt+Shift+Super+1"},
  };
  for (const auto& [shortcut, glyphs] : cases) {
    const CommandOutput ran = kit("glyphs '" + shortcut + "'");
    EXPECT_EQ(ran.status, 0) << shortcut;
    EXPECT_EQ(ran.out, glyphs + "\n") << shortcut;
  }
}

TEST(VorlixKit, GlyphsRefuseWhatIsNoShortcut) {
  // The shell strips the quotes of the last entry, so the tool receives an empty argument, unlike
  // the call further down that passes none at all.
  for (const char* shortcut : {"hyper+k", "ctrl+kk", "ctrl+", "a+", "''"}) {
    const CommandOutput ran = kit(std::string("glyphs ") + shortcut);
    EXPECT_EQ(ran.status, 2) << shortcut;
    EXPECT_EQ(ran.out, "") << shortcut;
  }
  EXPECT_EQ(kit("glyphs").status, 2);
  EXPECT_EQ(kit("no-such-subcommand").status, 2);
}

TEST(VorlixKit, CursorsNameFifteenDifferentCursorsInTheStylesOrder) {
  const CommandOutput ran = kit("cursors");
  ASSERT_EQ(ran.status, 0);
  const std::vector<std::string> listed = lines(ran.out);
  const std::vector<std::string> styles = {
      "default",      "grabIdle",   "grabActive",      "horizontalText", "verticalText",
      "link",         "resizeLeft", "resizeRight",     "resizeUp",       "resizeDown",
      "resizeUpDown", "resizeLeftRight", "contextMenu", "crosshair",     "operationNotAllowed",
  };
  // Stops here on a wrong count, since the loop indexes `listed` by the positions of `styles`.
  ASSERT_EQ(listed.size(), styles.size()) << ran.out;
  std::set<std::string> cursors;
  for (std::size_t at = 0; at < styles.size(); ++at) {
    // The first space ends the style's name; all that follows is taken as the cursor's.
    const std::size_t space = listed[at].find(' ');
    ASSERT_NE(space, std::string::npos) << listed[at];
    EXPECT_EQ(listed[at].substr(0, space), styles[at]);
    cursors.insert(listed[at].substr(space + 1));
  }
  EXPECT_EQ(listed.front(), "default ArrowCursor");
  // The set keeps one copy of each name, so equal sizes mean that no two styles share a cursor.
  EXPECT_EQ(cursors.size(), styles.size()) << ran.out;
}

// A PNG of one column of unpremultiplied pixels, top first.
std::string columnPng(const vorlix::testing::TemporaryFolder& folder, const std::string& name,
                      const std::vector<Pixel>& pixels) {
  std::vector<std::uint8_t> rgba;
  // Four bytes per pixel, one after another; with a width of 1 the vector's order is the order of
  // the rows.
  for (const Pixel& pixel : pixels) rgba.insert(rgba.end(), pixel.begin(), pixel.end());
  const std::string path = (folder.path() / name).string();
  EXPECT_TRUE(nimbrel::tools::writeRgbaPng(path, rgba, 1, static_cast<std::uint32_t>(pixels.size())));
  return path;
}

// Each channel within 2 of the expected one; a transparent pixel's colour
// does not count.
void expectColumn(const std::string& path, const std::vector<Pixel>& expected) {
  const nimbrel::tools::testing::Image image = readPng(path);
  // Guards the indexing of `expected` below. A failure leaves only this helper, and the calling
  // test goes on.
  ASSERT_EQ(image.height, expected.size()) << path;
  for (std::uint32_t y = 0; y < image.height; ++y) {
    const Pixel pixel = image.at(0, y);
    // For an expected alpha of 0 the loop starts at channel 3 and compares alpha alone; otherwise
    // it starts at 0 and compares all four.
    const int channels = expected[y][3] == 0 ? 1 : 4;
    for (int channel = 4 - channels; channel < 4; ++channel) {
      EXPECT_NEAR(pixel[channel], expected[y][channel], 2) << path << " row " << y << " channel " << channel;
    }
  }
}

TEST(VorlixKit, GradientFillsTheOpaquePartsBottomToTop) {
  const vorlix::testing::TemporaryFolder folder;
  // White and black inputs must both take the gradient's colour, so only their alpha matters. The
  // transparent row stays empty but still counts in the height: the row below it is at 3/8, not at
  // 1/2.
  const std::string in = columnPng(folder, "in.png", {{255, 255, 255, 255}, {9, 9, 9, 0}, {0, 0, 0, 255}, {255, 255, 255, 255}});
  const std::string out = (folder.path() / "out.png").string();
  // The first colour belongs to the bottom. At 1/8 of the way up, red is 255 * 7/8 = 223 and blue
  // 255 / 8 = 32; the top row has the two swapped.
  ASSERT_EQ(kit("gradient " + in + " " + out + " '#FF0000' '#0000FF'").status, 0);
  // Pixel centres at 1/8, 3/8, 5/8 and 7/8 of the way up.
  expectColumn(out, {{32, 0, 223, 255}, {0, 0, 0, 0}, {159, 0, 96, 255}, {223, 0, 32, 255}});
}

TEST(VorlixKit, TintColoursWhatIsOpaqueAndKeepsItsCoverage) {
  const vorlix::testing::TemporaryFolder folder;
  // An opaque, a half-covered and a transparent pixel, the first two in different colours, show
  // that the input's colour is replaced while its alpha is kept.
  const std::string in = columnPng(folder, "in.png", {{255, 0, 0, 255}, {0, 255, 0, 128}, {0, 0, 0, 0}});
  const std::string out = (folder.path() / "out.png").string();
  ASSERT_EQ(kit("tint " + in + " " + out + " '#1E90FF'").status, 0);
  expectColumn(out, {{0x1E, 0x90, 0xFF, 255}, {0x1E, 0x90, 0xFF, 128}, {0, 0, 0, 0}});
}

TEST(VorlixKit, CompositeStacksTheLayersWithTheirModes) {
  const vorlix::testing::TemporaryFolder folder;
  const std::string base = columnPng(folder, "base.png", {{200, 100, 50, 255}, {255, 0, 0, 255}});
  const std::string top = columnPng(folder, "top.png", {{0, 0, 255, 255}, {128, 128, 128, 255}});
  const std::string out = (folder.path() / "out.png").string();
  struct Case {
    std::string mode;
    std::vector<Pixel> expected;
  };
  // Multiply works per channel on the 0 to 1 scale: blue over the orange leaves 50 * 255 / 255 =
  // 50 in blue and 0 elsewhere, grey over red 255 * 128 / 255 = 128. The first luminosity result
  // can be checked by its weights: 0.3 * 56 + 0.59 * 19 is about 28, as is 0.11 * 255.
  const std::vector<Case> cases = {
      {"normal", {{0, 0, 255, 255}, {128, 128, 128, 255}}},
      {"multiply", {{0, 0, 50, 255}, {128, 0, 0, 255}}},
      // Luminosity 0.3 red + 0.59 green + 0.11 blue: the orange brought down
      // to blue's 0.11 has its blue clipped at 0, red brought up to grey's
      // 0.502 its red clipped at 1; the others keep the luminosity.
      {"luminosity", {{56, 19, 0, 255}, {255, 74, 74, 255}}},
  };
  for (const Case& c : cases) {
    // Layers are listed from the bottom up, each with its mode after a colon; the same output file
    // is overwritten in each round.
    ASSERT_EQ(kit("composite " + out + " " + base + ":normal " + top + ":" + c.mode).status, 0) << c.mode;
    expectColumn(out, c.expected);
  }
}

TEST(VorlixKit, ImageCommandsRefuseMisuseAndSayWhenThereIsNoImage) {
  const vorlix::testing::TemporaryFolder folder;
  const std::string in = columnPng(folder, "in.png", {{255, 0, 0, 255}});
  const std::string out = (folder.path() / "out.png").string();
  // Wrong colours, a three-digit colour, absent arguments, a layer without a mode or with an
  // unknown one, and also an input file that does not exist all count as misuse.
  const std::vector<std::string> misuses = {
      "gradient " + in + " " + out,
      "gradient " + in + " " + out + " '#FF0000' red",
      "gradient " + folder.path().string() + "/missing.png " + out + " '#FF0000' '#00FF00'",
      "tint " + in + " " + out + " '#FFF'",
      "tint " + in + " " + out,
      "composite " + out,
      "composite " + out + " " + in,
      "composite " + out + " " + in + ":blend",
  };
  for (const std::string& misuse : misuses) EXPECT_EQ(kit(misuse).status, 2) << misuse;
  // A single colour is accepted as a request but makes no gradient, so this gives 1 and a word on
  // standard output, where no colour at all gives 2.
  const CommandOutput oneColour = kit("gradient " + in + " " + out + " '#FF0000'");
  EXPECT_EQ(oneColour.status, 1);
  EXPECT_EQ(oneColour.out, "nothing\n");
}

}  // namespace

namespace {

TEST(VorlixKit, MicTapWithoutAnAudioServerSaysWhyAndFails) {
  // No sound server to reach: no input device.
  // Qt's own warnings aside.
  const CommandOutput ran = runCommand("PULSE_SERVER=unix:/nonexistent/pulse " + std::string(VORLIX_KIT_TOOL) +
                                       " mic-tap 2>&1 >/dev/null | grep -v -e '^PulseAudio' -e '^QStandardPaths'");
  EXPECT_EQ(ran.out, "Couldn't start audio: No audio input device\n");
  // Run a second time because a pipeline's status is that of its last command, so the run above
  // reports grep's and not the tool's.
  EXPECT_EQ(runCommand("PULSE_SERVER=unix:/nonexistent/pulse " + std::string(VORLIX_KIT_TOOL) + " mic-tap >/dev/null 2>&1")
                .status,
            1);
  EXPECT_EQ(kit("mic-tap extra").status, 2);
}

}  // namespace
