/*
 * Runs the parser over a table of texts and compares both the settings it keeps and the warnings
 * it logs with the expected lists. Each table row is one test, fed through the same body, and may
 * hold several texts parsed in one call. A separate test covers an allocator that fails.
 */
#include "font/shape/FeatureSettings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/LogCapture.h"
#include "support/TestAllocators.h"

namespace nimbrel::font::shape {
namespace {

using ::testing::ElementsAreArray;

// The array of five is four tag bytes and the literal's closing zero, which is left out.
Feature feature(const char (&tag)[5], std::uint32_t value) { return {{tag[0], tag[1], tag[2], tag[3]}, value}; }

struct Case {
  std::vector<std::string_view> texts;
  std::vector<Feature> features;
  // The texts of the settings that are warned about, in order.
  std::vector<std::string> rejected;
};

// GoogleTest finds this by the type's namespace and uses it to show a failing row by its texts.
void PrintTo(const Case& c, std::ostream* out) {
  for (const std::string_view text : c.texts) *out << '[' << text << ']';
}

class FeatureSettingsTest : public ::testing::TestWithParam<Case> {};

TEST_P(FeatureSettingsTest, KeepsReadableSettingsAndWarnsOfTheRest) {
  const Case& c = GetParam();
  // The capture has to exist before the parser runs, or its warnings would not be collected.
  testing::LogCapture captured;
  GrowableArray<Feature> features;
  ASSERT_TRUE(parseFeatureSettings(heapAllocator(), c.texts, features));
  EXPECT_THAT(features.items(), ElementsAreArray(c.features));
  std::vector<std::string> warnings;
  for (const std::string& text : c.rejected) {
    warnings.push_back("warning(font_shaper): failed to parse font feature setting: \"" + text + "\"");
  }
  // The whole list is compared, so a warning about a setting that was accepted fails the test too.
  EXPECT_THAT(captured.lines(), ElementsAreArray(warnings));
  features.release(heapAllocator());
}

// The number rows sit on both sides of the 32-bit limit: 4294967295 is kept and 4294967296 is
// rejected. Rejected texts are given with their comma, since the parser logs everything up to the
// start of the next setting.
INSTANTIATE_TEST_SUITE_P(
    Texts, FeatureSettingsTest,
    ::testing::Values(
        // Ways of turning a feature on, off, or to a value.
        Case{{"feat", "+feat", "feat on", "feat=1", "\"feat\"", "+'feat'", "'feat' ON", "feat\t=\t\"1"},
             std::vector(8, feature("feat", 1)), {}},
        Case{{"-feat", "feat off", "feat=0", "-\"feat\"", "feat OfF  "}, std::vector(5, feature("feat", 0)), {}},
        Case{{"feat=2", "feat = 3", "feat 4", "feat=4294967295", "feat=007"},
             {feature("feat", 2), feature("feat", 3), feature("feat", 4), feature("feat", 4294967295),
              feature("feat", 7)},
             {}},
        Case{{"-calt, -liga, -dlig"}, {feature("calt", 0), feature("liga", 0), feature("dlig", 0)}, {}},
        // Spaces count in the tag; a quote before a sign makes the sign a tag byte.
        Case{{"a b ", "\"+abc"}, {feature("a b ", 1), feature("+abc", 1)}, {}},
        Case{{"", "liga,"}, {feature("liga", 1)}, {}},
        // Rejected settings take their comma and leading blanks with them.
        Case{{"feat 3 ,calt"}, {feature("calt", 1)}, {"feat 3 ,"}},
        Case{{"abc,liga", "ab"}, {feature("liga", 1)}, {"abc,", "ab"}},
        Case{{"liga,,calt", " ,x"}, {feature("liga", 1), feature("calt", 1)}, {",", " ,", "x"}},
        Case{{"+feat on, -feat off,+feat=1,liga"}, {feature("liga", 1)}, {"+feat on,", " -feat off,", "+feat=1,"}},
        Case{{"feat=\"2\",kern 0"}, {feature("kern", 0)}, {"feat=\"2\","}},
        Case{{"liga,  ", "liga, \t", "  "}, {feature("liga", 1), feature("liga", 1)}, {"  ", " \t", "  "}},
        Case{{"feat=4294967296", "feat 1x", "feat onx", "feat of", "feat o", "feat x", "feat=-1"},
             {},
             {"feat=4294967296", "feat 1x", "feat onx", "feat of", "feat o", "feat x", "feat=-1"}},
        Case{{"feat on ,zero=0"}, {feature("feat", 1), feature("zero", 0)}, {}}));

TEST(FeatureSettings, OutOfMemoryKeepsWhatWasAppended) {
  testing::FailingAllocator allocator(1);
  GrowableArray<Feature> features;
  const std::vector<std::string_view> texts = {"liga"};
  // The single setting is the one whose append fails, so the error comes back with nothing kept.
  EXPECT_EQ(parseFeatureSettings(allocator, texts, features), fail(Error::OutOfMemory));
  EXPECT_TRUE(features.empty());
}

}  // namespace
}  // namespace nimbrel::font::shape
