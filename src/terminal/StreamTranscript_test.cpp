// A shell session's worth of OSC and APC strings through the terminal-only
// stream, checked in the cells, the colours, the prompt rows and the images.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "terminal/TestStream.h"

namespace nimbrel::terminal {
namespace {

TEST(StreamTranscript, LinksPaletteMarksAndAnImage) {
  StreamTerminal t(20, 5);
  t.terminal->width_px = 200;  // cells of 10 × 20 pixels
  t.terminal->height_px = 100;
  t.handler().record();
  const Rgb default_2 = t.terminal->colors.default_palette[2];
  t.feed(
      "\x1b]4;1;#ff0000;2;#00ff00\x07\x1b]104;2\x07"
      "\x1b]133;A\x07$ \x1b]8;id=ls;file:///bin/ls\x1b\\ls\x1b]8;;\x1b\\\x1b]133;C\x07\r\n"
      "out\r\n"
      "\x1b]133;A;k=s\x07> "
      // A 2 × 2 RGB image of zeros, placement 3, one cell large.
      "\x1b_Ga=T,i=7,p=3,f=24,s=2,v=2;AAAAAAAAAAAAAAAA\x1b\\");

  EXPECT_EQ(rowText(t.screen(), 0), U"$ ls");
  EXPECT_EQ(rowText(t.screen(), 1), U"out");
  EXPECT_EQ(rowText(t.screen(), 2), U">");
  EXPECT_EQ(readActive(t.screen(), 1, 0).link, std::nullopt);
  for (std::uint16_t x : {2, 3}) EXPECT_EQ(readActive(t.screen(), x, 0).link, (TestLink{"file:///bin/ls", "ls", 0}));
  EXPECT_EQ(readActive(t.screen(), 4, 0).link, std::nullopt);

  EXPECT_EQ(t.terminal->colors.palette[1], (Rgb{255, 0, 0}));
  EXPECT_EQ(t.terminal->colors.palette[2], default_2);
  EXPECT_TRUE(t.terminal->colors.changed.test(1));
  EXPECT_FALSE(t.terminal->colors.changed.test(2));

  // C stood after the prompt, so the first prompt row keeps its mark.
  std::vector<Row::SemanticPrompt> marks;
  for (std::uint32_t y = 0; y < 3; ++y) {
    const Pin pin = *t.screen().pages.pin({point::Tag::active, 0, y});
    marks.push_back(pin.node->page.getRow(pin.y).semanticPrompt());
  }
  EXPECT_EQ(marks, (std::vector<Row::SemanticPrompt>{Row::SemanticPrompt::prompt, Row::SemanticPrompt::none,
                                                     Row::SemanticPrompt::prompt_continuation}));

  const auto& storage = t.screen().kitty_images;
  ASSERT_EQ(storage.placements().size(), 1u);
  const auto& [key, placement] = *storage.placements().begin();
  EXPECT_EQ(key.image_id, 7u);
  EXPECT_EQ(key.placement_id, 3u);
  EXPECT_EQ(t.screen().pages.pointFromPin(point::Tag::active, *placement.pin), (point::Point{point::Tag::active, 2, 2}));
  EXPECT_EQ(t.handler().replies, "\x1b_Gi=7,p=3;OK\x1b\\");
}

}  // namespace
}  // namespace nimbrel::terminal
