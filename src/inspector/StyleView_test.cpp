/*
 * Checks the style table in two ways: by the text lines of a frame, and by the filled rectangles
 * it drew. Text covers rows, their order and the closing note. Colours are checked by counting
 * rectangles filled with exactly the expected value, which needs a frame to have been drawn first.
 */
#include "inspector/StyleView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "inspector/TestFrame.h"

namespace nimbrel::inspector {
namespace {

using testing::TestFrame;
using terminal::Style;
using Flag = terminal::Style::Flag;

// The last line of renderStyle's output, so tests find it after the final row.
constexpr const char* note = "(Any styles not shown are not currently set)";

std::vector<std::string> styleLines(TestFrame& frame, const Style& style, const terminal::Palette* palette) {
  return TestFrame::lines(frame.frame([&] { renderStyle(style, palette); }));
}

TEST(StyleView, DefaultStyleShowsThreeDefaultColoursAndTheNote) {
  TestFrame frame;
  EXPECT_EQ(styleLines(frame, Style{}, nullptr), (std::vector<std::string>{
                                                     "| Foreground (?) | default |",
                                                     "| Background (?) | default |",
                                                     "| Underline (?) | default |",
                                                     note,
                                                 }));
}

// The flags are set in the reverse of their display order, to show that the rows follow the table
// and not the calls.
TEST(StyleView, OnlyTheSetAttributesGetRowsInTheirOrder) {
  TestFrame frame;
  Style style;
  style.flags.set(Flag::strikethrough, true);
  style.flags.set(Flag::italic, true);
  // Not one of the attributes shown.
  style.flags.set(Flag::overline, true);
  const std::vector<std::string> lines = styleLines(frame, style, nullptr);
  // Three colour rows, two attribute rows and the note make six; overline adds none. The assertion
  // guards the indexing below.
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[3], "| italic (?) | true |");
  EXPECT_EQ(lines[4], "| strikethrough (?) | true |");
  EXPECT_EQ(lines[5], note);
}

TEST(StyleView, EveryAttributeInItsOrder) {
  TestFrame frame;
  Style style;
  // Runs from last to first, so a result in display order cannot come from the order of setting.
  for (const Flag flag : {Flag::strikethrough, Flag::invisible, Flag::inverse, Flag::blink, Flag::faint,
                          Flag::italic, Flag::bold}) {
    style.flags.set(flag, true);
  }
  const std::vector<std::string> lines = styleLines(frame, style, nullptr);
  // Drops the three colour rows in front and the note at the back, leaving just the attributes.
  const std::vector<std::string> attributes(lines.begin() + 3, lines.end() - 1);
  EXPECT_EQ(attributes, (std::vector<std::string>{
                            "| bold (?) | true |",
                            "| italic (?) | true |",
                            "| faint (?) | true |",
                            "| blink (?) | true |",
                            "| inverse (?) | true |",
                            "| invisible (?) | true |",
                            "| strikethrough (?) | true |",
                        }));
}

// The colour field's swatch is filled with the colour it shows.
std::size_t swatches(TestFrame& frame, terminal::Rgb rgb) {
  // Counts opaque rectangles of exactly this colour. A test colour therefore has to differ from
  // the others in its frame and from the theme's own fills, or the count goes up.
  return frame.rectangles(IM_COL32(rgb.r, rgb.g, rgb.b, 255)).size();
}

// The full text is compared, so anything logged after the index would fail the test too.
TEST(StyleView, PaletteColourWithoutPaletteShowsOnlyItsIndex) {
  TestFrame frame;
  const std::string log = frame.frame([] { renderColor("fg", Style::Color::fromPalette(4), nullptr); });
  EXPECT_EQ(log, "Palette 4");
  // No colour field: nothing framed at all.
  EXPECT_TRUE(frame.rectangles(ImGui::GetColorU32(ImGuiCol_FrameBg)).empty());
}

TEST(StyleView, PaletteColourWithPaletteShowsTheEntry) {
  TestFrame frame;
  terminal::Palette palette{};
  palette[4] = {10, 200, 30};
  // A neighbour with its own colour, so that reading one entry too far would be noticed.
  palette[5] = {40, 50, 60};
  const std::string log = frame.frame([&] { renderColor("fg", Style::Color::fromPalette(4), &palette); });
  // rfind with position 0 tests for a prefix; the colour field logs more text after the index.
  EXPECT_EQ(log.rfind("Palette 4", 0), 0u) << log;
  EXPECT_EQ(swatches(frame, palette[4]), 1u);
  EXPECT_EQ(swatches(frame, palette[5]), 0u);
  // The counterpart of the previous test: here the field does draw framed boxes.
  EXPECT_FALSE(frame.rectangles(ImGui::GetColorU32(ImGuiCol_FrameBg)).empty());
}

TEST(StyleView, RgbColourShowsItsChannels) {
  TestFrame frame;
  // Covers both ends of the channel range and a middle value, each of which passes through ImGui's
  // float form and back.
  const terminal::Rgb orange{255, 128, 0};
  frame.frame([&] { renderColor("bg", Style::Color::fromRgb(orange), nullptr); });
  // Dear ImGui rounds each channel × 255 to the nearest byte: 1.0, 128/255
  // and 0.0 come back as 255, 128 and 0.
  EXPECT_EQ(swatches(frame, orange), 1u);
}

// All three fields share one widget label, so finding each colour exactly once shows that no row
// repeats or replaces another. No palette is needed, as RGB colours are drawn directly.
TEST(StyleView, EachColourOfTheStyleGetsItsField) {
  TestFrame frame;
  Style style;
  style.fg_color = Style::Color::fromRgb({1, 2, 3});
  style.bg_color = Style::Color::fromRgb({4, 5, 6});
  style.underline_color = Style::Color::fromRgb({7, 8, 9});
  frame.frame([&] { renderStyle(style, nullptr); });
  for (const terminal::Rgb rgb : {terminal::Rgb{1, 2, 3}, terminal::Rgb{4, 5, 6}, terminal::Rgb{7, 8, 9}}) {
    EXPECT_EQ(swatches(frame, rgb), 1u);
  }
}

}  // namespace
}  // namespace nimbrel::inspector
