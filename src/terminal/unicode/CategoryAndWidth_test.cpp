// The general category and East Asian Width of the property tables against
// ICU, an independent reading of the Unicode data. ICU 72 knows Unicode
// 15.0, so only the code points it knows as assigned are compared, and the
// few whose values later versions changed are listed.

#include <unicode/uchar.h>

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <utility>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "terminal/unicode/Properties.h"

namespace nimbrel::terminal::unicode {
namespace {

// The names of our values, in their order: what ICU's short names are
// compared with.
constexpr std::array<std::string_view, 30> category_names = {
    "Lu", "Ll", "Lt", "Lm", "Lo", "Mn", "Mc", "Me", "Nd", "Nl", "No", "Pc", "Pd", "Ps", "Pe",
    "Pi", "Pf", "Po", "Sm", "Sc", "Sk", "So", "Zs", "Zl", "Zp", "Cc", "Cf", "Cs", "Co", "Cn"};
constexpr std::array<std::string_view, 6> width_names = {"N", "F", "H", "W", "Na", "A"};

bool knownToIcu(char32_t c) {
  UVersionInfo age;
  u_charAge(UChar32(c), age);
  return age[0] != 0;
}

std::string_view icuName(UProperty property, UChar32 c) {
  return u_getPropertyValueName(property, u_getIntPropertyValue(c, property), U_SHORT_PROPERTY_NAME);
}

// The code points ICU knows where the two differ, with our value and ICU's.
template <class Value, std::size_t N>
std::vector<std::string> differences(UProperty property, Value (Properties::*value)() const,
                                     const std::array<std::string_view, N>& names) {
  std::vector<std::string> found;
  for (char32_t c = 0; c <= 0x10FFFF; ++c) {
    if (!knownToIcu(c)) continue;
    const std::string_view ours = names.at(std::size_t((Properties::get(c).*value)()));
    const std::string_view theirs = icuName(property, UChar32(c));
    if (ours != theirs) found.push_back(fmt::format("U+{:04X} {}/{}", unsigned(c), ours, theirs));
  }
  return found;
}

std::vector<std::string> changed(std::initializer_list<std::pair<char32_t, char32_t>> ranges, std::string_view values) {
  std::vector<std::string> expected;
  for (const auto& [first, last] : ranges) {
    for (char32_t c = first; c <= last; ++c) expected.push_back(fmt::format("U+{:04X} {}", unsigned(c), values));
  }
  return expected;
}

TEST(CategoryAndWidth, GeneralCategoryAgreesWithIcu) {
  // Unicode 16.0 made this Tulu-Tigalari sign a spacing mark.
  EXPECT_EQ(differences(UCHAR_GENERAL_CATEGORY, &Properties::generalCategory, category_names),
            changed({{0x1171E, 0x1171E}}, "Mc/Mn"));
}

TEST(CategoryAndWidth, EastAsianWidthAgreesWithIcu) {
  // Unicode 16.0 made the trigrams, digrams, hexagrams, tetragrams and
  // counting rods wide.
  EXPECT_EQ(differences(UCHAR_EAST_ASIAN_WIDTH, &Properties::eastAsianWidth, width_names),
            changed({{0x2630, 0x2637}, {0x268A, 0x268F}, {0x4DC0, 0x4DFF}, {0x1D300, 0x1D356}, {0x1D360, 0x1D376}}, "W/N"));
}

}  // namespace
}  // namespace nimbrel::terminal::unicode
