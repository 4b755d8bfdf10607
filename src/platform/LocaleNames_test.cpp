/*
 * Checks the locale names through tables of inputs and expected results, with the input shown on a
 * failure. The language list cases share expectLanguageList, which compares the result, the logged
 * warnings and the terminator in one place. Much of the rest pins the exact byte at which a name
 * or list stops fitting its buffer.
 */
#include "platform/LocaleNames.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/LogCapture.h"

namespace nimbrel::platform {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The whole captured line, level and scope included, as expectLanguageList compares entire lines.
constexpr const char* conversionWarning = "warning(os_locale): failed to convert a preferred language to UTF-8";

std::string repeated(std::size_t count, char letter = 'a') { return std::string(count, letter); }

TEST(LocaleNames, FixChineseLocaleMapsScriptAndRegion) {
  // A part after the region is ignored, an empty script or region gives nothing, and "_" does not
  // separate the parts of a tag.
  const std::pair<const char*, std::optional<std::string_view>> cases[] = {
      {"zh-Hans-SG", "zh_SG"},   {"zh-Hans-CN", "zh_CN"}, {"zh-Hans-TW", "zh_CN"},  {"zh-Hant-MO", "zh_MO"},
      {"zh-Hant-HK", "zh_HK"},   {"zh-Hant-TW", "zh_TW"}, {"zh-Hant-SG", "zh_TW"},  {"zh-Hant-TW-x", "zh_TW"},
      {"zh-Hans-HK-x", "zh_CN"}, {"zh-Hans", std::nullopt}, {"zh", std::nullopt}, {"zh-Hans-", std::nullopt},
      {"zh--CN", std::nullopt},  {"zh-Latn-CN", std::nullopt}, {"en-Hans-CN", std::nullopt},
      {"zh_Hans_CN", std::nullopt}, {"", std::nullopt},
  };
  for (const auto& [tag, expected] : cases) EXPECT_EQ(fixChineseLocale(tag), expected) << tag;
}

TEST(LocaleNames, LanguageAndCountryComeFromAPosixName) {
  struct Case {
    const char* name;
    const char* language;  // null when none is found
    const char* country;
  };
  // The names without a result lack the "_", or have nothing on one side of it once the codeset is
  // cut.
  const Case cases[] = {
      {"en_GB.UTF-8", "en", "GB"}, {"de_AT@euro", "de", "AT"}, {"pt_BR", "pt", "BR"},
      {"sr_RS.UTF-8@latin", "sr", "RS"}, {"C.UTF-8", nullptr, nullptr}, {"POSIX", nullptr, nullptr},
      {"en", nullptr, nullptr}, {"_GB", nullptr, nullptr}, {"en_.UTF-8", nullptr, nullptr},
  };
  for (const auto& [name, language, country] : cases) {
    const auto parts = languageAndCountry(name);
    ASSERT_EQ(parts.has_value(), language != nullptr) << name;
    if (!parts) continue;
    EXPECT_EQ(parts->language, language) << name;
    EXPECT_EQ(parts->country, country) << name;
  }
}

TEST(LocaleNames, SystemLocaleFitsItsBufferWithTheTerminator) {
  // Language, "_", "GB" and ".UTF-8" take the language's length plus 9 bytes.
  for (const std::size_t length : {std::size_t{2}, std::size_t{118}, std::size_t{119}, std::size_t{300}}) {
    const std::string language = repeated(length);
    char buffer[langCapacity];
    const auto locale = formatSystemLocale({language, "GB"}, buffer);
    // 118 + 9 = 127 bytes leave the last of the 128 for the NUL; a language of 119 bytes is the
    // first to be refused.
    if (length + 9 > langCapacity - 1) {
      EXPECT_EQ(locale, std::unexpected(Error::NoSpaceLeft)) << length;
      continue;
    }
    ASSERT_TRUE(locale.has_value()) << length;
    EXPECT_EQ(*locale, language + "_GB.UTF-8");
    // The NUL lies just past the returned text but still inside the buffer.
    EXPECT_EQ(buffer[locale->size()], '\0');
  }
}

struct ListCase {
  std::string preferred;
  std::optional<std::string> list;  // nothing for NoSpaceLeft
  std::size_t warnings = 0;
};

void expectLanguageList(const ListCase& given) {
  // Must exist before the list is built, to catch the warnings logged on the way.
  testing::LogCapture captured({.stderr_ = true, .journal = false});
  char list[languageListCapacity];
  const auto length = buildLanguageList(given.preferred, list);
  // Some inputs run to about a thousand bytes, so messages show only the start.
  const std::string shown = given.preferred.substr(0, 60);
  // Compares all lines captured, so an extra warning fails as surely as a missing one.
  EXPECT_EQ(captured.lines(), std::vector<std::string>(given.warnings, conversionWarning)) << shown;
  if (!given.list) {
    EXPECT_EQ(length, std::unexpected(Error::NoSpaceLeft)) << shown;
    return;
  }
  ASSERT_TRUE(length.has_value()) << shown;
  EXPECT_EQ(std::string(list, *length), *given.list) << shown;
  // An empty result returns before any terminator is written, leaving nothing in the array to
  // check.
  if (*length > 0) {
    EXPECT_EQ(list[*length], '\0') << shown;
  }
}

TEST(LocaleNames, LanguageListCanonicalisesEachEntry) {
  // "zh-Hans" has no region, so it takes the general path, which only turns "-" into "_". Empty
  // entries vanish along with their colons.
  const ListCase cases[] = {
      {"en_GB:zh-Hans-CN:zh-Hant-HK", "en_GB.UTF-8:zh_CN.UTF-8:zh_HK.UTF-8"},
      {"en-GB:zh-Hant-TW-x", "en_GB.UTF-8:zh_TW.UTF-8"},
      {"zh-Hans", "zh_Hans.UTF-8"},
      {"en_GB.UTF-8:de_DE.ISO-8859-1", "en_GB.UTF-8:de_DE.UTF-8"},
      {"sr_RS@latin", "sr_RS.UTF-8"},
      {"de::fr:", "de.UTF-8:fr.UTF-8"},
      {"", ""},
      {":", ""},
  };
  for (const auto& given : cases) expectLanguageList(given);
}

TEST(LocaleNames, LanguageListSkipsEntriesThatAreNotShortUtf8) {
  // 0xff never occurs in UTF-8, and 0xc3 opens a two-byte sequence that is cut off by the ":" in
  // one case and followed by "(" in another. An entry of 254 bytes is the longest kept; one of 255
  // is skipped with a warning and the list goes on.
  const ListCase cases[] = {
      {"en_GB:\xff:de", "en_GB.UTF-8:de.UTF-8", 1},
      {"\xc3:en", "en.UTF-8", 1},
      {"\xc3(", "", 1},
      {"de:" + repeated(254), "de.UTF-8:" + repeated(254) + ".UTF-8"},
      {"de:" + repeated(255) + ":fr", "de.UTF-8:fr.UTF-8", 1},
  };
  for (const auto& given : cases) expectLanguageList(given);
}

TEST(LocaleNames, LanguageListMustFitWithItsTerminator) {
  // Three entries of 250 bytes fill 770 bytes with their codesets and colons.
  const std::string three = repeated(250) + ":" + repeated(250) + ":" + repeated(250) + ":";
  // Each entry takes 250 + 6 + 1 bytes here, so a fourth one starts at byte 771.
  const std::string threeListed = repeated(250) + ".UTF-8:" + repeated(250) + ".UTF-8:" + repeated(250) + ".UTF-8:";
  // The refusals come at different checks. With 247 bytes the list reaches 1024 and only the NUL
  // lacks room; with 248 the codeset would already end at 1025. "zh_HK" fits in the 12 bytes left
  // after 1012: 5 + 6 for the name and codeset, and 1 for the NUL. The last case fails at "en",
  // before the invalid entry is reached, and so expects no warning.
  const ListCase cases[] = {
      // 771 + 246 + 6 bytes: the terminator takes the last byte.
      {three + repeated(246), threeListed + repeated(246) + ".UTF-8"},
      {three + repeated(247), std::nullopt},
      {three + repeated(248), std::nullopt},
      // An entry is canonicalised in at least 16 bytes: "en" after 1008 bytes
      // fits, after 1012 it does not, though "en.UTF-8" would.
      {three + repeated(230) + ":en", threeListed + repeated(230) + ".UTF-8:en.UTF-8"},
      {three + repeated(234) + ":en", std::nullopt},
      // The table's names need no such room.
      {three + repeated(234) + ":zh-Hant-HK", threeListed + repeated(234) + ".UTF-8:zh_HK.UTF-8"},
      {three + repeated(234) + ":en:\xff", std::nullopt},
  };
  for (const auto& given : cases) expectLanguageList(given);
}

}  // namespace
}  // namespace nimbrel::platform
