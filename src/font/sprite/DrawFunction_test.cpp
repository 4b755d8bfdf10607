/*
 * Checks drawFunction against a hand-written table of value ranges, over every Unicode code point
 * and the sprite values just above them. expectedRoutine looks a value up in the table, and the
 * main test compares that answer with drawFunction's: first whether there is one, then which
 * values share it. The names in the table are mere labels, so this proves how values are grouped
 * but not which enumerator a group gets. The second test pins a few enumerators directly.
 */
#include "font/sprite/DrawFunction.h"

#include <gtest/gtest.h>

#include <map>
#include <string_view>
#include <vector>

namespace nimbrel::font::sprite {
namespace {

// The dispatch table as the glyph families list it, first match wins. Rows
// that share a routine share a name; every other row has one of its own.
struct Row {
  // Both ends are inclusive, so a row for a single value repeats it.
  std::uint32_t first;
  std::uint32_t last;
  std::string_view routine;
};

// The ranges do not overlap, so their order does not affect the answer. A name stands for an
// identity, not for a drawing function: 1CE00 and 1CE01 have separate names although the face
// gives both the same DrawFn.
const Row rows[] = {
    {0x200000, 0x200000, "underline"},
    {0x200001, 0x200001, "double underline"},
    {0x200002, 0x200002, "dotted underline"},
    {0x200003, 0x200003, "dashed underline"},
    {0x200004, 0x200004, "curly underline"},
    {0x200005, 0x200005, "strikethrough"},
    {0x200006, 0x200006, "overline"},
    {0x200007, 0x200007, "block cursor"},
    {0x200008, 0x200008, "hollow block cursor"},
    {0x200009, 0x200009, "bar cursor"},
    {0x20000A, 0x20000A, "underline cursor"},
    {0x2500, 0x257F, "box drawing"},
    {0x2580, 0x259F, "block elements"},
    {0x25E2, 0x25E5, "four triangles"},
    {0x25F8, 0x25FA, "three triangles"},
    {0x25FF, 0x25FF, "25FF"},
    {0x2800, 0x28FF, "braille"},
    {0xE0B0, 0xE0B0, "E0B0"},
    {0xE0B1, 0xE0B1, "E0B1"},
    {0xE0B2, 0xE0B2, "E0B2"},
    {0xE0B3, 0xE0B3, "E0B3"},
    {0xE0B4, 0xE0B4, "E0B4"},
    {0xE0B5, 0xE0B5, "E0B5"},
    {0xE0B6, 0xE0B6, "E0B6"},
    {0xE0B7, 0xE0B7, "E0B7"},
    {0xE0B8, 0xE0B8, "E0B8"},
    {0xE0B9, 0xE0B9, "E0B9 and E0BF"},
    {0xE0BA, 0xE0BA, "E0BA"},
    {0xE0BB, 0xE0BB, "E0BB and E0BD"},
    {0xE0BC, 0xE0BC, "E0BC"},
    {0xE0BD, 0xE0BD, "E0BB and E0BD"},
    {0xE0BE, 0xE0BE, "E0BE"},
    {0xE0BF, 0xE0BF, "E0B9 and E0BF"},
    {0xE0D2, 0xE0D2, "E0D2"},
    {0xE0D4, 0xE0D4, "E0D4"},
    {0xF5D0, 0xF60D, "branch drawing"},
    {0x1CC1B, 0x1CC1E, "1CC1B"},
    {0x1CC21, 0x1CC2F, "1CC21"},
    {0x1CC30, 0x1CC3F, "1CC30"},
    {0x1CD00, 0x1CDE5, "1CD00"},
    {0x1CE00, 0x1CE00, "1CE00"},
    {0x1CE01, 0x1CE01, "1CE01"},
    {0x1CE0B, 0x1CE0B, "1CE0B"},
    {0x1CE0C, 0x1CE0C, "1CE0C"},
    {0x1CE16, 0x1CE19, "1CE16"},
    {0x1CE51, 0x1CE8F, "1CE51"},
    {0x1CE90, 0x1CEAF, "1CE90"},
    {0x1FB00, 0x1FB3B, "sextants"},
    {0x1FB3C, 0x1FB67, "smooth mosaic wedges"},
    {0x1FB68, 0x1FB6F, "1FB68"},
    {0x1FB70, 0x1FB75, "vertical one-eighth blocks"},
    {0x1FB76, 0x1FB7B, "horizontal one-eighth blocks"},
    {0x1FB7C, 0x1FB97, "1FB7C"},
    {0x1FB98, 0x1FB98, "1FB98"},
    {0x1FB99, 0x1FB99, "1FB99"},
    {0x1FB9A, 0x1FB9F, "1FB9A"},
    {0x1FBA0, 0x1FBAE, "diagonal box drawing"},
    {0x1FBAF, 0x1FBAF, "1FBAF"},
    {0x1FBBD, 0x1FBBD, "1FBBD"},
    {0x1FBBE, 0x1FBBE, "1FBBE"},
    {0x1FBBF, 0x1FBBF, "1FBBF"},
    {0x1FBCE, 0x1FBCE, "1FBCE"},
    {0x1FBCF, 0x1FBCF, "1FBCF"},
    {0x1FBD0, 0x1FBDF, "1FBD0"},
    {0x1FBE0, 0x1FBEF, "1FBE0"},
};

std::optional<std::string_view> expectedRoutine(std::uint32_t value) {
  for (const Row& row : rows) {
    if (value >= row.first && value <= row.last) return row.routine;
  }
  return std::nullopt;
}

// Every code point, and the sprite values with a few past the last: a value
// is a sprite exactly when a row names it, and two values share an identity
// exactly when their rows name the same routine.
TEST(DrawFunction, AgreesWithTheTableEverywhere) {
  std::vector<std::uint32_t> values;
  for (std::uint32_t c = 0; c <= 0x10FFFF; ++c) values.push_back(c);
  // Sprite values start above 0x10FFFF, so the two loops add no value twice. The last row ends at
  // 0x20000A, which leaves 0x20000B to 0x20000F as values that must have no identity.
  for (std::uint32_t v = 0x200000; v <= 0x20000F; ++v) values.push_back(v);

  // One map for each direction: the first catches a routine with two identities, the second an
  // identity shared by two routines.
  std::map<std::string_view, DrawFunction> identityOf;
  std::map<DrawFunction, std::string_view> routineOf;
  for (const std::uint32_t value : values) {
    const std::optional<DrawFunction> got = drawFunction(value);
    const std::optional<std::string_view> expected = expectedRoutine(value);
    ASSERT_EQ(got.has_value(), expected.has_value()) << std::hex << value;
    // The assertion above has matched the two optionals, so past this line both hold a value and
    // can be dereferenced.
    if (!got) continue;
    // emplace keeps an existing entry, so the first value seen for a name sets the identity that
    // later ones must equal. 0xE0BB stores its identity, and 0xE0BD is then compared with it.
    const auto [identity, newRoutine] = identityOf.emplace(*expected, *got);
    ASSERT_EQ(identity->second, *got) << std::hex << value << ": one routine, two identities";
    const auto [routine, newIdentity] = routineOf.emplace(*got, *expected);
    ASSERT_EQ(routine->second, *expected) << std::hex << value << ": two routines, one identity";
  }
  // Two names stand on two rows each, E0B9 with E0BF and E0BB with E0BD, hence two fewer
  // identities than rows.
  EXPECT_EQ(identityOf.size(), std::size(rows) - 2);
}

// Swapping two enumerators consistently would pass the table test, so these are compared by name.
// The empty cases are the value right after the last sprite and the largest 32-bit value.
TEST(DrawFunction, SpecialSprites) {
  EXPECT_EQ(drawFunction(std::uint32_t(Sprite::underline)), DrawFunction::underline);
  EXPECT_EQ(drawFunction(std::uint32_t(Sprite::underline_curly)), DrawFunction::underline_curly);
  EXPECT_EQ(drawFunction(std::uint32_t(Sprite::cursor_underline)), DrawFunction::cursor_underline);
  EXPECT_EQ(drawFunction(0x20000B), std::nullopt);
  EXPECT_EQ(drawFunction(0xFFFFFFFF), std::nullopt);
}

}  // namespace
}  // namespace nimbrel::font::sprite
