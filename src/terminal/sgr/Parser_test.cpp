/*
 * Checks the parameter walk by its debug text, then on random lists. attributesOf() draws
 * attributes from a written sequence until none is left and prints them; small builders make the
 * expected texts, and expectCases() compares the two row by row. The random tests build parameters
 * and separator bits directly: one holds the walk to its bounds, the other compares applyTo() with
 * next() plus applyAttribute(), so the two routes have to change together.
 */
#include "terminal/sgr/Parser.h"

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "terminal/sgr/Apply.h"
#include "terminal/sgr/TestParams.h"

namespace nimbrel::terminal {
namespace {

using Texts = std::vector<std::string>;

// Every attribute the parameters yield, in debug text.
Texts attributesOf(std::string_view text) {
  // csi stays alive through the loop and each attribute is printed at once, because unknown ones
  // hold spans, not copies.
  const CsiParams csi = csiParams(text);
  SgrIterator iterator = csi.iterator();
  Texts texts;
  while (const auto attribute = iterator.next()) texts.push_back(fmt::format("{}", *attribute));
  return texts;
}

// Doubled braces are fmt's escape for single ones, so only the two lone pairs take the lists.
std::string unknown(std::string_view full, std::string_view partial) {
  return fmt::format(".{{ .unknown = .{{ .full = {{ {} }}, .partial = {{ {} }} }} }}", full, partial);
}

std::string plain(std::string_view tag) { return fmt::format(".{{ .{} = void }}", tag); }
std::string underline(std::string_view kind) { return fmt::format(".{{ .underline = .{} }}", kind); }
std::string rgb(std::string_view tag, int r, int g, int b) {
  return fmt::format(".{{ .{} = .{{ .r = {}, .g = {}, .b = {} }} }}", tag, r, g, b);
}
std::string value(std::string_view tag, std::string_view payload) {
  return fmt::format(".{{ .{} = {} }}", tag, payload);
}

struct Case {
  const char* params;
  Texts expected;
};

void expectCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) EXPECT_EQ(attributesOf(c.params), c.expected) << "CSI " << c.params << " m";
}

// The later calls matter because idx_ keeps growing past the end: only the first call sees it at
// 0, so the reset is not given again.
TEST(SgrIterator, EmptyListIsOneReset) {
  const std::vector<std::uint16_t> none;
  SgrIterator iterator(none, {});
  EXPECT_EQ(fmt::format("{}", *iterator.next()), plain("unset"));
  EXPECT_FALSE(iterator.next());
  EXPECT_FALSE(iterator.next());
  expectCases({{"0", {plain("unset")}}});
}

TEST(SgrIterator, CodesThatStandAlone) {
  expectCases({
      {"1;2;3;5;6;7;8;9",
       {plain("bold"), plain("faint"), plain("italic"), plain("blink"), plain("blink"), plain("inverse"),
        plain("invisible"), plain("strikethrough")}},
      {"22;23;25;27;28;29",
       {plain("reset_bold"), plain("reset_italic"), plain("reset_blink"), plain("reset_inverse"),
        plain("reset_invisible"), plain("reset_strikethrough")}},
      {"4;21;24", {underline("single"), underline("double"), underline("none")}},
      {"39;49;53;55;59",
       {plain("reset_fg"), plain("reset_bg"), plain("overline"), plain("reset_overline"),
        plain("reset_underline_color")}},
      {"1;31", {plain("bold"), value("8_fg", ".red")}},
  });
}

// The first and last code of each run of eight catch an offset error: 97 is 90 + 7, and
// bright_black's 8 + 7 gives 15, bright_white.
TEST(SgrIterator, NamedColoursTakeTheirRunsEnds) {
  expectCases({
      {"30;37;40;47", {value("8_fg", ".black"), value("8_fg", ".white"), value("8_bg", ".black"),
                       value("8_bg", ".white")}},
      {"90;97;100;107", {value("8_bright_fg", ".bright_black"), value("8_bright_fg", ".bright_white"),
                         value("8_bright_bg", ".bright_black"), value("8_bright_bg", ".bright_white")}},
  });
}

// 9 is above dashed, which is 5, and so gives single. In 4:3:1;1 the unknown run reaches the end
// of the list, yet only the group is used up, so the last 1 still gives bold.
TEST(SgrIterator, UnderlineStyles) {
  expectCases({
      {"4:0", {underline("none")}},
      {"4:1", {underline("single")}},
      {"4:2", {underline("double")}},
      {"4:3", {underline("curly")}},
      {"4:4", {underline("dotted")}},
      {"4:5", {underline("dashed")}},
      {"4:9;1", {underline("single"), plain("bold")}},
      {"4:3:1", {unknown("4, 3, 1", "4, 3, 1")}},
      {"4:3:1;1", {unknown("4, 3, 1, 1", "4, 3, 1, 1"), plain("bold")}},
      {"4:", {unknown("4", "4")}},
  });
}

// An index keeps its low eight bits: 300 - 256 = 44.
TEST(SgrIterator, PaletteColours) {
  expectCases({
      {"38;5;300", {value("256_fg", "44")}},
      {"48;5;7", {value("256_bg", "7")}},
      {"58;5;9", {value("256_underline_color", "9")}},
      {"38:5:1;1", {value("256_fg", "1"), plain("bold")}},
      {"48:5:255", {value("256_bg", "255")}},
      {"58:5:0", {value("256_underline_color", "0")}},
  });
}

// With six parameters joined by colons, the one after the 2 is the colour space and is dropped.
// Channels are cut to a byte: 256 gives 0, while 511 and 65535 give 255.
TEST(SgrIterator, DirectColoursInEveryForm) {
  expectCases({
      {"38;2;10;20;30", {rgb("direct_color_fg", 10, 20, 30)}},
      {"38:2:10:20:30", {rgb("direct_color_fg", 10, 20, 30)}},
      {"38:2:0:10:20:30", {rgb("direct_color_fg", 10, 20, 30)}},
      {"48;2;1;2;3", {rgb("direct_color_bg", 1, 2, 3)}},
      {"48:2:1:2:3", {rgb("direct_color_bg", 1, 2, 3)}},
      {"48:2:9:1:2:3", {rgb("direct_color_bg", 1, 2, 3)}},
      {"58;2;4;5;6", {rgb("underline_color", 4, 5, 6)}},
      {"58:2:4:5:6", {rgb("underline_color", 4, 5, 6)}},
      {"58:2:9:4:5:6", {rgb("underline_color", 4, 5, 6)}},
      {"38;2;256;511;65535;1", {rgb("direct_color_fg", 0, 255, 255), plain("bold")}},
      // After a semicolon the separators of the channels do not matter.
      {"38;2;1:2:3", {rgb("direct_color_fg", 1, 2, 3)}},
  });
}

// 38;2;10;20 is one value short, so the walk goes on at the 2 and reads it as faint; 10 and 20
// stand for nothing, and each yields a run from itself to the end of the list.
TEST(SgrIterator, UnknownConsumesOnlyItsFirstParameter) {
  expectCases({
      {"38;2;10;20",
       {unknown("38, 2, 10, 20", "38, 2, 10, 20"), plain("faint"), unknown("38, 2, 10, 20", "10, 20"),
        unknown("38, 2, 10, 20", "20")}},
      {"38;5", {unknown("38, 5", "38, 5"), plain("blink")}},
      {"38:5", {unknown("38, 5", "38, 5"), plain("blink")}},
      {"48", {unknown("48", "48")}},
      {"58;2", {unknown("58, 2", "58, 2"), plain("faint")}},
      {"38;7;1", {unknown("38, 7, 1", "38, 7, 1"), plain("inverse"), plain("bold")}},
      {"26;1", {unknown("26, 1", "26, 1"), plain("bold")}},
      {"65535", {unknown("65535", "65535")}},
  });
}

// A group led by an ordinary code gives a partial list that stops where the group does; a failed
// 38 gives one that runs to the end of the list, however much it skips.
TEST(SgrIterator, ColonGroupsEndAsOneUnknown) {
  expectCases({
      {"1:2;4", {unknown("1, 2, 4", "1, 2"), underline("single")}},
      {"1:2:3;7", {unknown("1, 2, 3, 7", "1, 2, 3"), plain("inverse")}},
      {"1:", {unknown("1", "1")}},
      {"7;30:1", {plain("inverse"), unknown("7, 30, 1", "30, 1")}},
      // A direct colour with too many or too few sub-parameters skips its group.
      {"38:2:1:2:3:4:5;1", {unknown("38, 2, 1, 2, 3, 4, 5, 1", "38, 2, 1, 2, 3, 4, 5, 1"), plain("bold")}},
      {"38:2:1:2;3;1", {unknown("38, 2, 1, 2, 3, 1", "38, 2, 1, 2, 3, 1"), plain("italic"), plain("bold")}},
      {"38:2;1;2;3",
       {unknown("38, 2, 1, 2, 3", "38, 2, 1, 2, 3"), plain("bold"), plain("faint"), plain("italic")}},
      // The colour code's colon alone does not skip the rest.
      {"38:7:1;1", {unknown("38, 7, 1, 1", "38, 7, 1, 1"), unknown("38, 7, 1, 1", "7, 1"), plain("bold")}},
  });
}

// The 22 ones fill positions 0 to 21, so the first 4 is at 22 and its colon has a bit. The second
// 4 is at 24, past the last bit, so it reads as a plain underline and the 3 after it as italic:
// three attributes after the 22.
TEST(SgrIterator, ParametersPastTheSeparatorBitsCountAsSemicolons) {
  std::string params;
  for (int i = 0; i < 22; ++i) params += "1;";
  // Parameters 22 and 23 are joined by a colon; 24 and 25 cannot be.
  params += "4:3;4:3";
  const Texts texts = attributesOf(params);
  const Texts tail(texts.end() - 3, texts.end());
  EXPECT_EQ(texts.size(), 22u + 3u);
  EXPECT_EQ(tail, (Texts{underline("curly"), underline("single"), plain("italic")}));
}

// Whatever the VT parser hands over, the walk ends within one attribute per
// parameter and every unknown run lies inside the parameters.
TEST(SgrIterator, AnyParametersEndInsideTheList) {
  std::mt19937 random(7);
  // 38, 48 and 58 with 2 and 5 build colour forms, 4 reaches the underline styles, and 300 and
  // 65535 lie past the code table.
  const std::uint16_t interesting[] = {0, 1, 2, 3, 4, 5, 9, 38, 48, 58, 300, 65535};
  for (int round = 0; round < 20000; ++round) {
    std::vector<std::uint16_t> params(random() % 25);
    for (std::uint16_t& param : params) param = interesting[random() % std::size(interesting)];
    // The set keeps the low 24 bits, which may mark colons at or beyond the last parameter; the
    // walk must still stop at the list's end.
    SgrIterator iterator(params, SgrIterator::Separators(random()));
    std::size_t steps = 0;
    while (const auto attribute = iterator.next()) {
      // Each step uses up at least one parameter; the 1 allows for the reset of an empty list.
      ASSERT_LE(++steps, std::max<std::size_t>(params.size(), 1));
      if (attribute->tag != sgr::Attribute::Tag::unknown) continue;
      const auto& [full, partial] = attribute->unknown;
      EXPECT_EQ(full.data(), params.data());
      EXPECT_EQ(full.size(), params.size());
      EXPECT_FALSE(partial.empty());
      EXPECT_GE(partial.data(), full.data());
      // A colon group may end its run before the list does, hence a bound instead of equality.
      EXPECT_LE(partial.data() + partial.size(), full.data() + full.size());
    }
  }
}

// applyTo, which takes the common forms without building attributes, ends
// with the style that applying the attributes one at a time gives.
TEST(SgrIterator, ApplyingAllAtOnceEqualsApplyingEach) {
  std::mt19937 random(11);
  const std::uint16_t colour_words[] = {38, 48, 58, 2, 5, 255, 256, 65535};
  // Half the draws favour colour forms, which uniform numbers would seldom complete; the rest, 0
  // to 109, span the code table and two codes past it.
  const auto param = [&]() -> std::uint16_t {
    return random() % 2 ? colour_words[random() % std::size(colour_words)] : std::uint16_t(random() % 110);
  };
  const auto color = [&] {
    switch (random() % 3) {
      case 0:
        return Style::Color{};
      case 1:
        return Style::Color::fromPalette(std::uint8_t(random()));
    }
    return Style::Color::fromRgb({std::uint8_t(random()), std::uint8_t(random()), std::uint8_t(random())});
  };
  for (int round = 0; round < 50000; ++round) {
    std::vector<std::uint16_t> params(random() % 12);
    std::ranges::generate(params, param);
    // Mostly semicolons, the form the fast paths take.
    const SgrIterator::Separators separators(random() % 2 ? 0 : random() & random());
    // A random start exposes a field that only one route resets or overwrites, which a default
    // style could hide.
    Style start{color(), color(), color(), {std::uint16_t(random() & 0x7FF)}};

    Style each = start;
    SgrIterator one_by_one(params, separators);
    while (const auto attribute = one_by_one.next()) (void)sgr::applyAttribute(each, *attribute);
    Style all = start;
    SgrIterator(params, separators).applyTo(all);
    // The message joins the list with semicolons whatever the real separators were; the hex number
    // after the slash holds their bits.
    ASSERT_EQ(all, each) << fmt::format("{} / {:x}", fmt::join(params, ";"), separators.to_ulong());
  }
}

}  // namespace
}  // namespace nimbrel::terminal
