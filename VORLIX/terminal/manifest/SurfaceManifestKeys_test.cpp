/*
 * Pins down the rules for manifest values with tables of input and expected outcome. The first
 * tests send values through validate, comparing either the stored value or the exact refusal
 * message, so a change of wording fails them too. The later ones cover clamp, coerce, parsePercent
 * and the size error. Many cases sit right at a limit or use characters made of several scalars,
 * where counting bytes or scalars would give another result.
 */
#include "terminal/manifest/SurfaceManifestKeys.h"

#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "base/UserCharacters.h"

namespace vorlix {
namespace {

// Four emoji held together by three zero-width joiners: seven scalars and 25 bytes, yet one
// user-perceived character.
constexpr std::string_view family = "\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466";

std::string repeated(std::string_view piece, std::size_t times) {
  std::string text;
  for (std::size_t i = 0; i < times; ++i) text += piece;
  return text;
}

// Folds both outcomes into one string so a table can list them side by side: "accepted", or the
// refusal's message. The error code is checked on the way, as it is the same for every refused
// value here.
std::string refusal(std::string_view key, const AgentJSONValue& value) {
  const auto valid = SurfaceManifestKeys::validate(key, value);
  if (valid) return "accepted";
  EXPECT_EQ(valid.error().code, "reserved_key_invalid_type");
  return valid.error().message;
}

// The cases surround the percentage rule: 1 stays 1 while 2 becomes 0.02, and 100 becomes 1 by
// division while 150 gets there by clamping. 1.5 and 99.5 are not whole, so they are clamped
// instead of divided. The text "50" is refused, since validate doesn't convert strings.
TEST(SurfaceManifestKeys, ProgressIsAFractionWithWholePercentagesFromTwoUp) {
  const struct {
    double written, stored;
  } cases[] = {{50, 0.5}, {1, 1.0}, {2, 0.02}, {100, 1}, {150, 1}, {1.5, 1}, {0.25, 0.25}, {-3, 0}, {0, 0}, {99.5, 1}};
  for (const auto& c : cases) {
    const auto valid = SurfaceManifestKeys::validate("progress", AgentJSONValue::number(c.written));
    ASSERT_TRUE(valid) << c.written;
    EXPECT_EQ(valid->numberValue(), c.stored) << c.written;
  }
  EXPECT_EQ(refusal("progress", AgentJSONValue::number(std::numeric_limits<double>::infinity())),
            "`progress` must be finite");
  EXPECT_EQ(refusal("progress", AgentJSONValue::number(std::numeric_limits<double>::quiet_NaN())),
            "`progress` must be finite");
  EXPECT_EQ(refusal("progress", AgentJSONValue::string("50")), "`progress` must be a number 0…1");
}

// Length is counted after normalising, so 32 letters with blanks before and a line break after
// still fit "status". 256 families make 6400 bytes and still fit "title". Both spellings of
// "naïve", with one scalar or with a combining mark, pass as identifiers, and so does an empty
// role.
TEST(SurfaceManifestKeys, StringKeysKeepTheirLimitsInUserPerceivedCharacters) {
  const struct {
    std::string_view key;
    std::string text;
    std::string outcome;
  } cases[] = {
      {"title", repeated("x", 300), "`title` must be ≤ 256 characters (got 300)"},
      {"title", repeated("x", 256), "accepted"},
      {"title", repeated(family, 256), "accepted"},
      {"title", repeated(family, 257), "`title` must be ≤ 256 characters (got 257)"},
      {"title", repeated("e\u0301", 256), "accepted"},
      {"role", "code-reviewer", "accepted"},
      {"role", "review/ci:2", "accepted"},
      {"role", "naïve", "accepted"},
      {"role", "nai\u0308ve", "accepted"},
      {"role", "", "accepted"},
      {"role", "code reviewer",
       "`role` must be a short identifier — letters, digits, `-`, `_`, `.`, `/`, `:` (got \"code reviewer\")"},
      {"model", "claude+opus", "`model` must be a short identifier — letters, digits, `-`, `_`, `.`, `/`, `:` (got \"claude+opus\")"},
      {"agent", repeated("a", 33), "`agent` must be ≤ 32 characters (got 33)"},
      {"status", "  " + repeated("s", 32) + "\n", "accepted"},
  };
  for (const auto& c : cases) EXPECT_EQ(refusal(c.key, AgentJSONValue::string(c.text)), c.outcome) << c.key << " " << c.text;
  EXPECT_EQ(refusal("title", AgentJSONValue::number(3)), "`title` must be a string");
}

// A key without rules isn't even trimmed: " a\n" must come back with its blank and line break.
TEST(SurfaceManifestKeys, FreeKeysStoreAnyValueUnchanged) {
  for (const AgentJSONValue& value : {AgentJSONValue::number(3), AgentJSONValue::string(" a\n"),
                                      AgentJSONValue::opaque("[1]"), AgentJSONValue::null()}) {
    EXPECT_EQ(SurfaceManifestKeys::validate("tests", value), value);
  }
}

// In the first case the two breaks give one blank and the two blanks before "b" stay, which makes
// three. "description" is not a single-line key, so its inner breaks survive and only its ends are
// trimmed.
TEST(SurfaceManifestKeys, NormalizingFoldsLineBreaksOfSingleLineKeysOnly) {
  const struct {
    std::string_view key;
    std::string written, stored;
  } cases[] = {
      {"title", "a\n\n  b  ", "a   b"},
      {"task", "one\r\ntwo\u2028three", "one two three"},
      {"task", "a\r\rb\u0085c\u2029d\ve\ff", "a b c d e f"},
      {"status", "\u00A0 idle \t", "idle"},
      {"description", "  first\n\nsecond\r\n ", "first\n\nsecond"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SurfaceManifestKeys::validate(c.key, AgentJSONValue::string(c.written)), AgentJSONValue::string(c.stored))
        << c.written;
  }
}

// A cut title is 255 whole characters and the ellipsis, 256 together, so it fits the limit again.
TEST(SurfaceManifestKeys, ClampingCutsWholeCharactersAndEndsWithAnEllipsis) {
  const std::string clamped = SurfaceManifestKeys::clamp("title", repeated("x", 300));
  EXPECT_EQ(clamped, repeated("x", 255) + "…");
  const std::string families = SurfaceManifestKeys::clamp("title", repeated(family, 300));
  EXPECT_EQ(families, repeated(family, 255) + "…");
  EXPECT_EQ(userCharacters(families).size(), 256u);
  EXPECT_EQ(SurfaceManifestKeys::clamp("activity", " working\n"), "working");
  // Exactly at the limit nothing is cut and no ellipsis is added.
  EXPECT_EQ(SurfaceManifestKeys::clamp("branch", repeated("b", 64)), repeated("b", 64));
  // Clamping ignores the identifier rule, and a key without limits isn't trimmed.
  EXPECT_EQ(SurfaceManifestKeys::clamp("role", "not an identifier"), "not an identifier");
  EXPECT_EQ(SurfaceManifestKeys::clamp("tests", " kept \n"), " kept \n");
}

// Type names and boolean words are matched without regard to case. Numbers must fill the whole
// text and be finite, so blanks at either end, "inf", "nan" and the overflowing "1e999" give
// nothing. For "null" the text doesn't matter, and without a type it is kept as a string, blanks
// included.
TEST(SurfaceManifestKeys, CoercionReadsTextAsTheNamedType) {
  const struct {
    std::string_view text;
    std::optional<std::string_view> type;
    std::optional<AgentJSONValue> value;
  } cases[] = {
      {"YES", "Boolean", AgentJSONValue::boolean(true)},
      {"0", "bool", AgentJSONValue::boolean(false)},
      {"No", "BOOL", AgentJSONValue::boolean(false)},
      {"maybe", "bool", std::nullopt},
      {" 3", "number", std::nullopt},
      {"\n3", "number", std::nullopt},
      {"3 ", "number", std::nullopt},
      {"", "number", std::nullopt},
      {"2.5", "int", AgentJSONValue::number(2.5)},
      {"-1e3", "Float", AgentJSONValue::number(-1000)},
      {"inf", "number", std::nullopt},
      {"nan", "number", std::nullopt},
      {"1e999", "number", std::nullopt},
      {"[1, \"a\"]", "json", AgentJSONValue::opaque("[1,\"a\"]")},
      {"\"text\"", "json", AgentJSONValue::string("text")},
      {"{", "json", std::nullopt},
      {"anything", "null", AgentJSONValue::null()},
      {" as is ", std::nullopt, AgentJSONValue::string(" as is ")},
      {"3", "date", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(SurfaceManifestKeys::coerce(c.text, c.type), c.value) << c.text;
}

// Out-of-range percentages are clamped, 250 to 1 and -5 to 0, while text that isn't a finite
// number gives nothing. A blank or tab around the number is fine, a line break is not.
TEST(SurfaceManifestKeys, PercentagesBecomeFractions) {
  const struct {
    std::string_view text;
    std::optional<double> fraction;
  } cases[] = {{"42", 0.42}, {"250", 1}, {"abc", std::nullopt}, {"1", 0.01}, {" 50\t", 0.5},
               {"-5", 0}, {"\n50", std::nullopt}, {"inf", std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(SurfaceManifestKeys::parsePercent(c.text), c.fraction) << c.text;
}

// One byte above the cap, so the two numbers in the message can't be mistaken for each other.
TEST(SurfaceManifestKeys, TheCapErrorNamesTheMeasuredSize) {
  const SurfaceManifestError error = SurfaceManifestError::payloadTooLarge(65537);
  EXPECT_EQ(error.code, "payload_too_large");
  EXPECT_EQ(error.message, "manifest would be 65537 bytes; the cap is 65536");
}

}  // namespace
}  // namespace vorlix
