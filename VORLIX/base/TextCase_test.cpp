#include "base/TextCase.h"

#include <gtest/gtest.h>

#include <string>

#include <unicode/locid.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

namespace vorlix {
namespace {

std::string icuLowercased(const std::string& text) {
  std::string lowered;
  icu::UnicodeString::fromUTF8(text).toLower(icu::Locale::getRoot()).toUTF8String(lowered);
  return lowered;
}

std::string utf8Of(UChar32 scalar) {
  char bytes[U8_MAX_LENGTH];
  std::int32_t length = 0;
  U8_APPEND_UNSAFE(bytes, length, scalar);
  return std::string(bytes, static_cast<std::size_t>(length));
}

// Every scalar, in runs of 64 between ASCII letters, lowers as ICU's full
// lower-casing lowers it.
TEST(TextCase, LowercasingAgreesWithIcuOverEveryScalar) {
  std::string run;
  int inRun = 0;
  for (UChar32 scalar = 0; scalar <= 0x10FFFF; ++scalar) {
    if (U_IS_SURROGATE(scalar)) continue;
    run += utf8Of(scalar);
    run += 'A';
    if (++inRun < 64 && scalar != 0x10FFFF) continue;
    ASSERT_EQ(lowercased(run), icuLowercased(run)) << "a run ending at U+" << std::hex << scalar;
    run.clear();
    inRun = 0;
  }
}

TEST(TextCase, LowercasingKeepsTheMappingsThatAreNotScalarByScalar) {
  const std::string cases[] = {
      "\u0130stanbul",           // I WITH DOT ABOVE: two scalars
      "\u039F\u0394\u039F\u03A3 \u03A3",  // a final sigma and a lone one
      "caf\xC3",                 // cut in a sequence
      "\xFF\xFE \u00C9",         // ill-formed bytes
      "\u00C9COLE \u00DCBER \u00C6R\u00D8",
  };
  for (const std::string& text : cases) EXPECT_EQ(lowercased(text), icuLowercased(text)) << text;
  EXPECT_EQ(lowercased("\u0130"), "i\u0307");
  EXPECT_EQ(lowercased("\u039F\u03A3 \u03A3A"), "\u03BF\u03C2 \u03C3a");
}

}  // namespace
}  // namespace vorlix
