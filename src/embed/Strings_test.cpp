/*
 * Checks the strings handed to the application, from their making to their release, and the
 * version and build mode that nimbrel_info reports.
 */
#include "embed/Strings.h"

#include <gtest/gtest.h>

#include <regex>
#include <string_view>

namespace nimbrel::embed {
namespace {

TEST(Strings, AStringWithoutPointerIsNothingToFreeWhateverItsLengthSays) {
  // Under the sanitizers a free of any of these would be reported.
  nimbrel_string_free({.ptr = nullptr, .len = 0, .sentinel = false});
  // With the sentinel the size would come to 13, so only the pointer check keeps this from
  // reaching the allocator.
  nimbrel_string_free({.ptr = nullptr, .len = 12, .sentinel = true});
  nimbrel_string_free({.ptr = nullptr, .len = 99, .sentinel = false});
}

TEST(Strings, ATerminatedStringIsItsBytesAndANulInOneAllocation) {
  // The empty text matters: its terminated copy is still one byte, which has to be allocated and
  // freed.
  for (const std::string_view text : {std::string_view(""), std::string_view("config.nimbrel")}) {
    const Result<nimbrel_string_s> string = terminatedString(text);
    ASSERT_TRUE(string);
    EXPECT_TRUE(string->sentinel);
    EXPECT_EQ(std::string_view(string->ptr, string->len), text);
    EXPECT_EQ(string->ptr[string->len], '\0');
    nimbrel_string_free(*string);
  }
}

TEST(Info, TheVersionIsTheCoreVersionAndTheCommitInOneStaticText) {
  const nimbrel_info_s first = nimbrel_info();
  const nimbrel_info_s second = nimbrel_info();
  // Compares the pointers, not the characters: both calls must hand out the same storage.
  EXPECT_EQ(first.version, second.version);
  const std::string version(first.version, first.version_len);
  // Five characters of version such as 1.2.3, seven of "-HEAD-+" and nine of commit make 21. A
  // version part with two digits would need a larger count.
  EXPECT_EQ(version.size(), 21u);
  EXPECT_TRUE(std::regex_match(version, std::regex(R"(\d+\.\d+\.\d+-HEAD-\+[0-9a-f]{9})"))) << version;
#ifdef NDEBUG
  EXPECT_EQ(first.build_mode, NIMBREL_BUILD_MODE_RELEASE_FAST) << "a release build";
#else
  EXPECT_EQ(first.build_mode, NIMBREL_BUILD_MODE_DEBUG);
#endif
}

}  // namespace
}  // namespace nimbrel::embed
