/*
 * Checks the property words and the break rules in two ways: with small tables of hand-picked code
 * points, and with sweeps over every code point or over the Unicode break test file. Break tests
 * go through breakMarks, which walks a text with graphemeBreak and turns each answer into the mark
 * the Unicode file uses. A difference from that file passes only when an entry of `deviations`
 * explains the pair, and the number of lines each entry accounts for is fixed. The stateless
 * answers are then held against the same walk.
 */
#include "terminal/unicode/Properties.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace nimbrel::terminal::unicode {
namespace {

using enum GraphemeClass;

constexpr char32_t lastCodepoint = 0x10FFFF;

struct WidthCase {
  char32_t codepoint;
  unsigned width;
  const char* why;
};

TEST(Properties, Width) {
  const WidthCase cases[] = {
      {U'a', 1, "ASCII"},
      {0x0301, 0, "nonspacing mark"},
      {0x200B, 0, "format character"},
      {0x00AD, 1, "the soft hyphen stays visible although default ignorable"},
      {0x0600, 1, "prepended format character"},
      {0xFFF9, 1, "interlinear annotation anchor"},
      {0x13430, 1, "Egyptian hieroglyph format control"},
      {0x4E00, 2, "East Asian wide"},
      {0xFF21, 2, "fullwidth"},
      {0x2630, 2, "wide since Unicode 16"},
      {0x1F600, 2, "emoji presentation"},
      {0x1F1E6, 2, "regional indicator"},
      {0x2E3A, 2, "two-em dash"},
      {0x1F3FB, 2, "emoji modifier"},
      {0x2764, 1, "text-presentation emoji"},
      {0xFE0F, 0, "variation selector"},
      {0x302A, 0, "nonspacing mark that is East Asian wide"},
      {0x1160, 0, "Hangul vowel jamo"},
      {0x11A8, 0, "Hangul trailing jamo"},
      {0xD7B0, 0, "Hangul vowel jamo, extended B"},
      {0xD7C7, 1, "unassigned inside the extended jamo"},
      {0xD7FC, 1, "unassigned at the end of the extended jamo"},
      {0x115F, 0, "Hangul leading filler: ignorable though wide"},
      {0x3164, 0, "Hangul filler: ignorable though wide"},
      {0xE0001, 0, "language tag"},
      {0x2065, 0, "unassigned default ignorable"},
      {0x0378, 1, "unassigned"},
      {0xE000, 1, "private use"},
      {0x10FFFF, 1, "last code point, noncharacter"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Properties::get(c.codepoint).width(), c.width) << std::hex << "U+" << unsigned(c.codepoint) << ": " << c.why;
  }
}

struct ClassCase {
  char32_t codepoint;
  GraphemeClass graphemeClass;
};

// At least one code point for each of the 17 classes.
TEST(Properties, GraphemeClass) {
  const ClassCase cases[] = {
      {U'a', other},
      {0x0001, other},  // controls included
      {0x0600, prepend},
      {0x0D4E, prepend},
      {0x1F1E6, regional_indicator},
      {0x0903, spacing_mark},
      {0x1100, l},
      {0x1161, v},
      {0x11A8, t},
      {0xAC00, lv},
      {0xAC01, lvt},
      {0x200D, zwj},
      {0x200C, zwnj},
      {0x2764, extended_pictographic},
      {0x1F600, extended_pictographic},
      {0x1F44D, emoji_modifier_base},
      {0x1F3FF, emoji_modifier},
      {0x0301, extend},
      {0x09BE, extend},  // a spacing vowel sign that extends
      {0x094D, linker},
      {0x0915, consonant},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Properties::get(c.codepoint).graphemeClass(), c.graphemeClass) << std::hex << "U+" << unsigned(c.codepoint);
  }
}

// Having a variation sequence and being shown as an emoji are separate properties: U+1F600 is an
// emoji without a sequence, while plain digits have one.
TEST(Properties, EmojiVariationSequenceBases) {
  const std::pair<char32_t, bool> cases[] = {
      {U'#', true},     {U'*', true},     {U'0', true},     {U'9', true},     {0x00A9, true},
      {0x00AE, true},   {0x203C, true},   {0x2764, true},   {0x231A, true},   {0x1F600, false},
      {U'a', false},    {0xFE0F, false},
  };
  for (const auto& [codepoint, expected] : cases) {
    EXPECT_EQ(Properties::get(codepoint).emojiVsBase(), expected) << std::hex << "U+" << unsigned(codepoint);
  }
}

// Over every code point: the word is well formed, non-widening follows from
// width and class, and the counts of distinct words and of variation
// sequence bases pin the generated tables.
TEST(Properties, EveryCodepoint) {
  std::set<std::uint32_t> words;
  unsigned vsBases = 0;
  for (char32_t c = 0; c <= lastCodepoint; ++c) {
    const Properties p = Properties::get(c);
    words.insert(p.word);
    vsBases += p.emojiVsBase();
    // The highest field, East Asian Width, ends at bit 17, so anything above it is a stray bit.
    // The fields can hold more than their enums define: five bits reach class 31 where the last
    // one is 16, so each is checked against its last value.
    ASSERT_EQ(p.word >> 18, 0u) << std::hex << "U+" << unsigned(c);
    ASSERT_LE(p.width(), 2u);
    ASSERT_LT(unsigned(p.graphemeClass()), graphemeClassCount);
    ASSERT_LE(p.generalCategory(), GeneralCategory::Cn);
    ASSERT_LE(p.eastAsianWidth(), EastAsianWidth::ambiguous);
    // A code point can be wide and still non-widening: U+1F3FB takes two cells on its own but must
    // carry the flag because it is an emoji modifier.
    const bool expectNonWidening =
        p.width() == 0 || p.graphemeClass() == prepend || p.graphemeClass() == emoji_modifier;
    ASSERT_EQ(p.nonWidening(), expectNonWidening) << std::hex << "U+" << unsigned(c);
  }
  // Exact figures for the data the tables were built from; tables generated from other data may
  // need new ones.
  EXPECT_EQ(words.size(), 143u);
  EXPECT_EQ(vsBases, 371u);
}

// Each code point between two wide ones (中), and beyond Unicode: the run ends
// before it exactly where Properties says it is not two cells wide.
TEST(Properties, WideRunLengthEndsAtTheFirstCodepointNotTwoWide) {
  // Two values past the last code point are included, so the clamping in the lookup is covered
  // too.
  for (char32_t c = 0; c <= lastCodepoint + 2; ++c) {
    const std::u32string text{U'\u4E2D', c, U'\u4E2D'};
    // A wide `c` lets the run go on through the last character, giving 3; otherwise only the first
    // one counts.
    const std::size_t expected = Properties::get(c).width() == 2 ? 3 : 1;
    ASSERT_EQ(wideRunLength(text), expected) << std::hex << "U+" << unsigned(c);
  }
  EXPECT_EQ(wideRunLength({}), 0u);
  EXPECT_EQ(wideRunLength(U"a\u4E2D"), 0u);
}

TEST(Properties, ValuesBeyondUnicodeReadAsUnassigned) {
  const Properties unassigned = Properties::get(0x50000);
  EXPECT_EQ(unassigned.width(), 1u);
  EXPECT_EQ(unassigned.generalCategory(), GeneralCategory::Cn);
  EXPECT_EQ(unassigned.eastAsianWidth(), EastAsianWidth::neutral);
  // The first value past Unicode, the last one stage 1 covers, the first one it does not (0x200000
  // >> 8 is 8192, one past its last index), and the largest char32_t.
  for (char32_t c : {char32_t{0x110000}, char32_t{0x1FFFFF}, char32_t{0x200000}, char32_t{0xFFFFFFFF}}) {
    EXPECT_EQ(Properties::get(c), unassigned) << std::hex << unsigned(c);
  }
}

constexpr std::string_view boundary = "÷";
constexpr std::string_view noBoundary = "×";

// The marks between consecutive code points of one cluster run, as in the
// Unicode test file: "÷" a boundary, "×" none, separated by spaces.
std::vector<std::string_view> breakMarks(const std::u32string& text) {
  std::vector<std::string_view> marks;
  // The state is set to none once and not reset at a boundary: graphemeBreak itself leaves in it
  // what the next pair needs.
  BreakState state = BreakState::none;
  for (std::size_t i = 1; i < text.size(); ++i) {
    marks.push_back(graphemeBreak(text[i - 1], text[i], state) ? boundary : noBoundary);
  }
  return marks;
}

std::string joined(const std::vector<std::string_view>& marks) {
  std::string out;
  // The output is empty only before the first mark, so separators fall between marks, and no marks
  // give an empty string.
  for (const auto mark : marks) out.append(out.empty() ? "" : " ").append(mark);
  return out;
}

struct BreakCase {
  std::u32string text;
  std::string marks;
  const char* why;
};

// There is one mark fewer than there are code points. In the last case the letter is no
// pictographic, so the ZWJ joins it without starting an emoji sequence, and the pictographic after
// the ZWJ breaks.
TEST(GraphemeBreak, Examples) {
  const BreakCase cases[] = {
      {U"e\u0301", "×", "combining mark"},
      {U"ab", "÷", "two letters"},
      {U"\u0600a", "×", "prepend"},
      {U"a\u0903", "×", "spacing mark"},
      {U"\U0001F469\u200D\U0001F4BB", "× ×", "ZWJ sequence"},
      {U"\U0001F1E6\U0001F1E7\U0001F1E8", "× ÷", "regional indicators pair up"},
      {U"\U0001F1E6\U0001F1E7\U0001F1E8\U0001F1E9", "× ÷ ×", "two flags"},
      {U"\U0001F44D\U0001F3FB", "×", "modifier after a modifier base"},
      {U"\u2764\U0001F3FB", "÷", "modifier after a pictographic that takes no modifier"},
      {U"a\U0001F3FB", "÷", "modifier after a letter"},
      {U"\u0915\u094D\u0937", "× ×", "Devanagari conjunct"},
      {U"\u0915\u094D\u200D\u0937", "× × ×", "conjunct with ZWJ after the virama"},
      {U"\u0915\u200C\u0937", "× ÷", "ZWNJ prevents the conjunct"},
      {U"\u0915\u0937", "÷", "two consonants without a linker"},
      {U"\u1100\u1161\u11A8", "× ×", "Hangul L V T"},
      {U"\uAC00\u1100", "÷", "Hangul LV then L"},
      {U"\u2701\u200D\u2701", "× ×", "ZWJ between pictographics"},
      {U"a\u200D\u2701", "× ÷", "ZWJ after a letter"},
  };
  for (const auto& c : cases) EXPECT_EQ(joined(breakMarks(c.text)), c.marks) << c.why;
}

TEST(GraphemeBreak, InEveryState) {
  struct Case {
    char32_t prev, next;
    std::optional<bool> boundary;
    const char* why;
  };
  const Case cases[] = {
      {U'e', U'\u0301', false, "a combining mark always joins"},
      {U'\u0301', U'\u200D', false, "so does ZWJ"},
      {U'\u0600', U'a', false, "anything joins a prepend"},
      {U'a', U'\u0903', false, "a spacing mark always joins"},
      {U'\u1100', U'\u1161', false, "Hangul L V"},
      {U'a', U'b', true, "two letters"},
      {U'a', U'\u200B', true, "a zero width space is no extender"},
      {U'\u0301', U'\u4E00', true, "a CJK character after a mark"},
      {U'\u200D', U'\U0001F4BB', std::nullopt, "a pictographic joins a ZWJ only inside an emoji sequence"},
      {U'\U0001F1E6', U'\U0001F1E7', std::nullopt, "regional indicators join in pairs"},
      {U'\u094D', U'\u0937', std::nullopt, "a consonant joins a linker only inside a conjunct"},
  };
  // An empty optional equals only another empty one, so the last three cases fail on either
  // definite answer.
  for (const Case& c : cases) EXPECT_EQ(graphemeBreakInEveryState(c.prev, c.next), c.boundary) << c.why;
}

// GraphemeBreakTest of Unicode 17.0, run in full. Lines may differ from it
// only where one of these rules explains every differing pair.
bool isControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

bool touchesControl(char32_t prev, char32_t next) { return isControl(prev) || isControl(next); }

bool modifierWithoutBase(char32_t prev, char32_t next) {
  return Properties::get(next).graphemeClass() == emoji_modifier &&
         Properties::get(prev).graphemeClass() != emoji_modifier_base;
}

// A rule that accounts for differences from the Unicode file. `expectedLines` counts the lines it
// is needed for, not the pairs.
struct Deviation {
  const char* reason;
  bool (*explains)(char32_t prev, char32_t next);
  unsigned expectedLines;
};

const Deviation deviations[] = {
    {"controls, CR and LF are class other: the stream executes them, so printing never joins them",
     touchesControl, 98},
    {"an emoji modifier joins only an emoji modifier base; after anything else it starts a cluster",
     modifierWithoutBase, 2},
};

struct TestLine {
  std::string source;
  std::u32string text;
  std::vector<std::string_view> marks;  // between code points; the outer "÷" are dropped
};

// Expects each data line to be nothing but marks and hex code points in turn, starting and ending
// with a mark. "÷ 0061 × 0301 ÷" becomes two code points and the single mark "×". A file that
// cannot be opened gives no lines, which the callers' counts catch.
std::vector<TestLine> readBreakTest() {
  std::ifstream file(NIMBREL_FIXTURES_DIR "/unicode/GraphemeBreakTest.txt");
  std::vector<TestLine> lines;
  std::string source;
  while (std::getline(file, source)) {
    if (source.empty() || source.front() == '#') continue;
    TestLine line{source, {}, {}};
    std::istringstream tokens(source);
    std::string token;
    for (bool isMark = true; tokens >> token; isMark = !isMark) {
      if (isMark) {
        // Stores the constant rather than a view of `token`, whose contents the next read
        // overwrites.
        line.marks.push_back(token == boundary ? boundary : noBoundary);
        continue;
      }
      std::uint32_t codepoint = 0;
      std::from_chars(token.data(), token.data() + token.size(), codepoint, 16);
      line.text.push_back(char32_t(codepoint));
    }
    // The marks before the first and after the last code point lie between no pair, and breakMarks
    // gives none for them.
    line.marks.erase(line.marks.begin());
    line.marks.pop_back();
    lines.push_back(std::move(line));
  }
  return lines;
}

TEST(GraphemeBreak, UnicodeTestFile) {
  const auto lines = readBreakTest();
  // Catches a missing or cut fixture, which would otherwise pass with few comparisons or none.
  ASSERT_EQ(lines.size(), 1093u);
  std::vector<unsigned> deviatingLines(std::size(deviations), 0);
  for (const auto& line : lines) {
    // Keeps line.marks[i] and line.text[i + 1] in range below.
    ASSERT_EQ(line.marks.size() + 1, line.text.size()) << line.source;
    const auto marks = breakMarks(line.text);
    // A set, so a line with several pairs explained by the same rule counts once; a line that
    // needs both rules counts under each.
    std::set<std::size_t> reasons;
    for (std::size_t i = 0; i < marks.size(); ++i) {
      if (marks[i] == line.marks[i]) continue;
      // The first entry that explains a pair takes it, so a pair counts under one rule only.
      const auto explained = std::find_if(std::begin(deviations), std::end(deviations), [&](const Deviation& d) {
        return d.explains(line.text[i], line.text[i + 1]);
      });
      // Recorded without stopping, so one run shows every unexplained pair.
      if (explained == std::end(deviations)) {
        ADD_FAILURE() << line.source << "\n  got: " << joined(marks) << "\n  differs at pair " << i;
        continue;
      }
      reasons.insert(std::size_t(explained - std::begin(deviations)));
    }
    for (const auto reason : reasons) ++deviatingLines[reason];
  }
  // Fewer deviating lines than expected fail as well, so an entry cannot outlive the difference it
  // excuses.
  for (std::size_t i = 0; i < std::size(deviations); ++i) {
    EXPECT_EQ(deviatingLines[i], deviations[i].expectedLines) << deviations[i].reason;
  }
}

// Wherever the answer is known without the state, walking the text gives it too.
TEST(GraphemeBreak, InEveryStateAgreesWithTheWalkOverTheUnicodeTestFile) {
  // Counted so that the test cannot pass by comparing nothing, as it would if every answer were
  // empty or the file were missing.
  std::size_t answered = 0;
  for (const auto& line : readBreakTest()) {
    const auto marks = breakMarks(line.text);
    for (std::size_t i = 0; i < marks.size(); ++i) {
      // Sees only the two code points, while marks[i] came from a walk that carried state from the
      // pairs before them.
      const std::optional<bool> known = graphemeBreakInEveryState(line.text[i], line.text[i + 1]);
      if (!known) continue;
      ++answered;
      EXPECT_EQ(*known ? boundary : noBoundary, marks[i]) << line.source << " at pair " << i;
    }
  }
  EXPECT_GT(answered, 1000u);
}

}  // namespace
}  // namespace nimbrel::terminal::unicode
