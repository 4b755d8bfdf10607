/*
 * Checks the SGR text of styles in two ways: against exact strings, and by parsing the text and
 * applying it to a default style, which must give the original back. Both go through sgrOf, which
 * runs writeSgr into a string. Further tests cover the buffer's inline size, colours resolved
 * through a palette, and a writer that fails.
 */
#include "terminal/StyleSgr.h"

#include <random>
#include <string>

#include <gtest/gtest.h>

#include "terminal/sgr/Apply.h"
#include "terminal/sgr/TestParams.h"

namespace nimbrel::terminal {
namespace {

using Flag = Style::Flag;
using Underline = Style::Underline;

struct StringWriter {
  std::string text;
  Result<void> write(std::string_view bytes) {
    text.append(bytes);
    return {};
  }
};

struct FailingWriter {
  Result<void> write(std::string_view) { return fail(Error::WriteFailed); }
};

std::string sgrOf(const Style& style, const std::array<Rgb, 256>* palette = nullptr) {
  StringWriter writer;
  EXPECT_TRUE(writeSgr(style, palette, writer));
  return writer.text;
}

// The style that SGR text gives when every sequence is parsed and applied to
// the default style, as a terminal receiving it would.
Style styleFromSgr(std::string_view text) {
  Style style;
  std::size_t at = 0;
  while (at < text.size()) {
    EXPECT_EQ(text.substr(at, 2), "\x1b[");
    // Each sequence runs from ESC [ to its m, and the parameters are what lies between: for
    // ESC[38;5;1m at 0, end is 8 and the six characters from 2 are 38;5;1.
    const std::size_t end = text.find('m', at);
    const CsiParams csi = csiParams(text.substr(at + 2, end - at - 2));
    SgrIterator iterator = csi.iterator();
    while (const auto attribute = iterator.next()) {
      EXPECT_TRUE(sgr::applyAttribute(style, *attribute)) << fmt::format("{}", *attribute);
    }
    at = end + 1;
  }
  return style;
}

Style::Color randomColor(std::mt19937& random) {
  const auto byte = [&] { return std::uint8_t(random()); };
  switch (random() % 3) {
    case 0:
      return {};
    case 1:
      return Style::Color::fromPalette(byte());
    default:
      // Braced initializers are evaluated left to right, so the same seed gives the same channels
      // with any compiler.
      return Style::Color::fromRgb({byte(), byte(), byte()});
  }
}

TEST(StyleSgr, WrittenStylesParseBackToThemselves) {
  // The fixed seed makes a failing round repeatable.
  std::mt19937 random(20240611);
  for (int round = 0; round < 5000; ++round) {
    Style style;
    // The mask fills the eight flag bits and leaves the underline field and the bits above it
    // zero.
    style.flags.bits = std::uint16_t(random() & 0xff);
    // Limited to the six named kinds: 6 and 7 are written as dashed, so they would parse back as 5
    // and compare unequal.
    style.flags.setUnderline(Underline(random() % 6));
    style.fg_color = randomColor(random);
    style.bg_color = randomColor(random);
    style.underline_color = randomColor(random);
    const std::string text = sgrOf(style);
    ASSERT_EQ(styleFromSgr(text), style) << fmt::format("{:?}", text);
  }
}

TEST(StyleSgr, ExactTexts) {
  Style bold_curly_red;
  bold_curly_red.flags.set(Flag::bold, true);
  bold_curly_red.flags.setUnderline(Underline::curly);
  bold_curly_red.fg_color = Style::Color::fromPalette(1);

  // The longest text there is.
  Style everything;
  everything.flags.bits = 0xff;
  everything.flags.setUnderline(Underline::dashed);
  everything.fg_color = everything.bg_color = everything.underline_color = Style::Color::fromRgb({255, 255, 255});

  Style unnamed_underline;
  unnamed_underline.flags.setUnderline(Underline(7));

  Style colours_only;
  colours_only.bg_color = Style::Color::fromRgb({0, 10, 200});
  colours_only.underline_color = Style::Color::fromPalette(4);

  // The reference member may bind to the temporary Style{} below, because brace initialization of
  // an aggregate extends the temporary's life to that of the array.
  struct Case {
    const char* what;
    const Style& style;
    const char* expected;
  };
  const Case cases[] = {
      {"default", Style{}, "\x1b[0m"},
      {"bold, curly, palette fg", bold_curly_red, "\x1b[0m\x1b[1m\x1b[4:3m\x1b[38;5;1m"},
      {"everything", everything,
       "\x1b[0m\x1b[1m\x1b[2m\x1b[3m\x1b[5m\x1b[7m\x1b[8m\x1b[9m\x1b[53m\x1b[4:5m"
       "\x1b[38;2;255;255;255m\x1b[48;2;255;255;255m\x1b[58;2;255;255;255m"},
      {"underline 7 as dashed", unnamed_underline, "\x1b[0m\x1b[4:5m"},
      {"background and underline colour", colours_only, "\x1b[0m\x1b[48;2;0;10;200m\x1b[58;5;4m"},
  };
  for (const Case& c : cases) EXPECT_EQ(sgrOf(c.style), c.expected) << c.what;

  // 4 bytes of reset, 33 of flags, 6 of underline and three colours of 19 make 100. A longer text
  // would still be composed, but the buffer would have to allocate.
  SgrText longest;
  appendSgr(everything, nullptr, longest);
  EXPECT_EQ(longest.size(), 100u) << "the inline room of SgrText";
}

TEST(StyleSgr, PaletteColoursAreWrittenFromThePalette) {
  std::array<Rgb, 256> palette{};
  palette[1] = {10, 20, 30};
  palette[4] = {40, 50, 60};
  Style style;
  // The background stays none, so nothing with code 48 may appear between the two colours.
  style.fg_color = Style::Color::fromPalette(1);
  style.underline_color = Style::Color::fromPalette(4);
  EXPECT_EQ(sgrOf(style, &palette), "\x1b[0m\x1b[38;2;10;20;30m\x1b[58;2;40;50;60m");
}

TEST(StyleSgr, WriterFailureIsReturned) {
  FailingWriter writer;
  // Even the default style has its reset to write, so the writer is called and its error comes
  // back.
  EXPECT_EQ(writeSgr(Style{}, nullptr, writer).error(), Error::WriteFailed);
}

}  // namespace
}  // namespace nimbrel::terminal
