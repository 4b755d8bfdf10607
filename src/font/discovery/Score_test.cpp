/*
 * Checks how a face is ranked for a request, from the packing of one Score into a number to the
 * judging of style names, glyph counts and font tables. Each test builds a Facts by hand, passes
 * it through scoreOf to the overload of score that takes plain facts, and looks at single fields
 * or compares packed numbers. No catalog or font file is involved. Unless a test says otherwise,
 * the request is an empty Descriptor, which asks for a regular face and names no code point.
 */
#include "font/discovery/Score.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "font/opentype/Tag.h"
#include "support/LogCapture.h"

namespace nimbrel::font::discovery {
namespace {

using ::testing::ElementsAre;
using platform::fonts::FontFacts;

constexpr std::uint32_t wght = opentype::tag("wght");
constexpr std::uint32_t ital = opentype::tag("ital");
constexpr std::uint32_t slnt = opentype::tag("slnt");

// Facts as a test writes them; the axes go back to the heap with it.
struct Facts {
  FontFacts facts;

  // The style must fit in style_bytes, as the copy is bounded only by the style's own length. The
  // default of 100 glyphs stays well under the cap, so it has no bearing on tests about other
  // criteria.
  Facts(std::string_view style = "", platform::fonts::Traits traits = {}, std::uint32_t glyphs = 100) {
    facts.glyph_count = glyphs;
    facts.traits = traits;
    std::copy(style.begin(), style.end(), facts.style_bytes.begin());
    facts.style_length = style.size();
  }
  // The destructor gives the axes back to the heap, so one object has to own them. Declaring the
  // copy deleted also keeps the compiler from supplying a move.
  Facts(const Facts&) = delete;
  ~Facts() { facts.axes.release(heapAllocator()); }

  Facts& axis(std::uint32_t tag, double value) {
    // A failed append is reported as a test failure here, but the chain of calls goes on.
    EXPECT_TRUE(facts.axes.append(heapAllocator(), {tag, value}));
    return *this;
  }
  // A 'head' whose macStyle has these bits (bit 0 bold, bit 1 italic).
  Facts& head(std::uint16_t mac_style, std::size_t length = 54) {
    platform::fonts::TablePrefix<54> head;
    // macStyle is a big-endian number at offset 44, so its high byte goes first. A length of 45 or
    // less claims a table that ends before the field does, while the buffer keeps its 54 bytes.
    head.data[44] = std::byte(mac_style >> 8);
    head.data[45] = std::byte(mac_style & 0xFF);
    head.length = length;
    facts.head = head;
    return *this;
  }
  // An 'OS/2' of version 4 whose fsSelection has these bits (bit 0 italic, bit 5 bold).
  Facts& os2(std::uint16_t selection, std::uint16_t version = 4, std::size_t length = 96) {
    // The buffer has room for version 5, the longest layout; the length, 96 by default, is what
    // version 4 needs.
    platform::fonts::TablePrefix<100> os2;
    // Only the low byte of the version is written, so the versions passed here have to stay below
    // 256.
    os2.data[1] = std::byte(version);
    os2.data[62] = std::byte(selection >> 8);
    os2.data[63] = std::byte(selection & 0xFF);
    os2.length = length;
    facts.os2 = os2;
    return *this;
  }
};

Score scoreOf(const Descriptor& descriptor, const Facts& facts, bool has_codepoint = false) {
  return score(descriptor, facts.facts, has_codepoint);
}

TEST(Score, PacksTheCriteriaInOrder) {
  EXPECT_EQ((Score{.has_codepoint = true}).packed(), 1u << 28);
  EXPECT_EQ((Score{.monospace = true}).packed(), 1u << 27);
  EXPECT_EQ((Score{.style_exact = true}).packed(), 1u << 26);
  EXPECT_EQ((Score{.italic_match = true}).packed(), 1u << 25);
  EXPECT_EQ((Score{.bold_match = true}).packed(), 1u << 24);
  // 0xAB moves up 16 bits to 0xAB0000 and the glyph count 0xCDEF fills the bits below it.
  EXPECT_EQ((Score{.style_closeness = 0xAB, .glyph_count = 0xCDEF}).packed(), 0xABCDEFu);
}

// The rich face has everything but the code point: bits 27 to 24, closeness 255 and 65535 glyphs
// pack to 0x0FFFFFFF. That is one less than bit 28 alone, which the poor face has, so no sum of
// lesser criteria can catch up.
TEST(Score, HavingTheCodepointOutranksEverythingElse) {
  const Descriptor wants_grin{.codepoint = 0x1F600, .monospace = true};
  const Facts poor("Whatever", {.bold = true, .italic = true}, 1);
  const Facts rich("Regular", {.monospace = true}, 65535);
  EXPECT_GT(scoreOf(wants_grin, poor, true).packed(), scoreOf(wants_grin, rich, false).packed());
  // Without a code point asked for, having it counts for nothing.
  EXPECT_FALSE(scoreOf({}, rich, true).has_codepoint);
}

// The proportional face wins on style, italic, bold and glyph count and packs to 0x07FFFFFF, still
// below bit 27, which the other face gets for being monospace.
TEST(Score, MonospaceOutranksAMatchingStyleUnasked) {
  const Facts mono("Oblique Heavy", {.bold = true, .italic = true, .monospace = true}, 1);
  const Facts proportional("Regular", {}, 65535);
  EXPECT_GT(scoreOf({}, mono).packed(), scoreOf({}, proportional).packed());
  EXPECT_TRUE(scoreOf({}, mono).monospace);
}

// Here bold and italic are the shape the face should be judged to have, not the match flags
// expected of the score.
struct ShapeCase {
  const char* reason;
  std::function<void(Facts&)> make;
  bool bold;
  bool italic;
};

TEST(Score, BoldAndItalicFromTraitsTablesAndAxes) {
  // An axis overrides the traits and the tables in both directions: wght 700 makes a regular face
  // bold and wght 400 makes a bold one regular. The pairs 601 and 600, and -5 and -4, pin the
  // limits for wght and slnt. The ital axis wins over slnt whichever comes first.
  const ShapeCase cases[] = {
      {"regular", [](Facts&) {}, false, false},
      {"traits", [](Facts& f) { f.facts.traits = {.bold = true, .italic = true}; }, true, true},
      {"head macStyle", [](Facts& f) { f.head(3); }, true, true},
      {"OS/2 fsSelection", [](Facts& f) { f.os2(0x21); }, true, true},
      {"fsSelection's regular bit", [](Facts& f) { f.os2(0x40); }, false, false},
      {"wght 700 over regular traits", [](Facts& f) { f.axis(wght, 700); }, true, false},
      {"wght 601", [](Facts& f) { f.axis(wght, 601); }, true, false},
      {"wght 600", [](Facts& f) { f.axis(wght, 600); }, false, false},
      {"wght 400 over OS/2's bold bit", [](Facts& f) { f.os2(0x20).axis(wght, 400); }, false, false},
      {"wght 400 over the bold trait", [](Facts& f) { f.facts.traits.bold = true; f.axis(wght, 400); }, false, false},
      {"slnt -10", [](Facts& f) { f.axis(slnt, -10); }, false, true},
      {"slnt -5", [](Facts& f) { f.axis(slnt, -5); }, false, true},
      {"slnt -4", [](Facts& f) { f.axis(slnt, -4); }, false, false},
      {"slnt -10 then ital 0", [](Facts& f) { f.axis(slnt, -10).axis(ital, 0); }, false, false},
      {"ital 0 then slnt -10", [](Facts& f) { f.axis(ital, 0).axis(slnt, -10); }, false, false},
      {"ital 1", [](Facts& f) { f.axis(ital, 1); }, false, true},
      {"ital 0 over the italic trait", [](Facts& f) { f.facts.traits.italic = true; f.axis(ital, 0); }, false, false},
      {"other axes", [](Facts& f) { f.axis(opentype::tag("wdth"), 900); }, false, false},
  };
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(c.reason);
    Facts facts;
    c.make(facts);
    const Score regular = scoreOf({}, facts);
    EXPECT_EQ(regular.bold_match, !c.bold);
    EXPECT_EQ(regular.italic_match, !c.italic);
    // The same face is scored for the opposite request, so a flag that merely reported the face's
    // shape would fail one of the two. With wght 601 the regular request gets no bold match and
    // this one does.
    const Score bold_italic = scoreOf({.bold = true, .italic = true}, facts);
    EXPECT_EQ(bold_italic.bold_match, c.bold);
    EXPECT_EQ(bold_italic.italic_match, c.italic);
  }
}

struct StyleCase {
  Descriptor descriptor;
  const char* style;
  bool exact;
  int closeness;
};

// Closeness is 255 less the unexplained bytes. With "Light" expected, "Light Italic" has 12 bytes
// of which 5 are explained, so 7 remain and the result is 248. In "Bold Upright" only the space
// remains, hence 254. Exactness is separate: "BoldOblique" reaches 255 without being exact.
TEST(Score, StyleNames) {
  const StyleCase cases[] = {
      {{.bold = true}, "Bold", true, 255},
      {{.bold = true}, "BOLD", true, 255},
      {{.bold = true}, "Semibold", false, 251},  // "bold" explains 4 of 8
      {{.bold = true}, "", false, 255},          // no name has nothing unexplained
      {{.bold = true}, "Bold Upright", false, 254},
      {{}, "Regular", true, 255},
      {{}, "Book", false, 251},
      {{.italic = true}, "Italic", true, 255},
      {{.italic = true}, "Regular Oblique", false, 254},
      {{.bold = true, .italic = true}, "Bold Italic", true, 255},
      {{.bold = true, .italic = true}, "BoldOblique", false, 255},
      {{.style = "Light Italic", .bold = true}, "light italic", true, 255},
      {{.style = "Light"}, "Light Italic", false, 248},  // the style alone is expected
      {{.style = "Light"}, "Regular", false, 248},
  };
  for (const StyleCase& c : cases) {
    SCOPED_TRACE(c.style);
    // The temporary Facts lasts until the end of this statement, which is enough because a Score
    // holds plain values and no view of the facts.
    const Score s = scoreOf(c.descriptor, Facts(c.style));
    EXPECT_EQ(s.style_exact, c.exact);
    EXPECT_EQ(s.style_closeness, c.closeness);
  }
}

TEST(Score, GlyphCountIsCapped) {
  // Cutting 70000 down to 16 bits would leave 4464 and rank the face below much smaller ones.
  EXPECT_EQ(scoreOf({}, Facts("", {}, 70000)).glyph_count, 65535);
  EXPECT_EQ(scoreOf({}, Facts("", {}, 1234)).glyph_count, 1234);
}

TEST(Score, TablesThatDoNotParseAreLoggedAndLeftOut) {
  // The capture has to exist before the first score is taken, or the warnings checked at the end
  // would be missed.
  testing::LogCapture captured;
  Facts facts;
  // 40 bytes are fewer than the 54 that 'head' needs, and version 9 is refused although the table
  // is 96 bytes long.
  facts.head(1, 40).os2(0x20, 9);
  const Score s = scoreOf({}, facts);
  EXPECT_TRUE(s.bold_match);  // neither table's bold bit counted
  Facts short_os2;
  // Version 4 is supported but needs 96 bytes, so this table fails on its length.
  short_os2.os2(0x20, 4, 50);
  EXPECT_TRUE(scoreOf({}, short_os2).bold_match);
  // The match is exact in number and order: 'head' is reported before 'OS/2' for the first face,
  // and nothing else may be logged.
  EXPECT_THAT(captured.lines(), ElementsAre("warning(discovery): error parsing head table: error.EndOfStream",
                                            "warning(discovery): error parsing OS/2 table: error.OS2VersionNotSupported",
                                            "warning(discovery): error parsing OS/2 table: error.EndOfStream"));
}

}  // namespace
}  // namespace nimbrel::font::discovery
