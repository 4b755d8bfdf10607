/*
 * Drives the URL parser and the percent decoder from tables of inputs and expected texts. Each
 * parse is flattened into one string, so a single comparison covers all parts or the error, and a
 * mismatch shows the whole result.
 */
#include "termio/PwdUrl.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace nimbrel::termio {
namespace {

// A parse as text: the error, or each part ("-" when absent).
std::string parsed(std::string_view text) {
  const Result<Url> url = parseUrl(text);
  if (!url) return std::string(errorName(url.error()));
  return std::string(url->scheme) + " | " + (url->host ? std::string(*url->host) : "-") + " | " +
         (url->port ? std::to_string(*url->port) : "-") + " | " + std::string(url->path) + " | " +
         std::string(url->after_authority);
}

TEST(PwdUrl, Parts) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"file://host/a/b", "file | host | - | /a/b | /a/b"},
      {"file://host/a?q=1#f", "file | host | - | /a | /a?q=1#f"},
      {"file://host#f", "file | host | - |  | #f"},
      {"file://host", "file | host | - |  | "},
      {"file:///tmp", "file | - | - | /tmp | /tmp"},
      {"file:/tmp", "file | - | - | /tmp | /tmp"},
      {"file:", "file | - | - |  | "},
      {"a+b-c.d:x", "a+b-c.d | - | - | x | x"},
      {":/x", " | - | - | /x | /x"},
      {"file://localhost:22/x", "file | localhost | 22 | /x | /x"},
      {"file://h:0/x", "file | h | 0 | /x | /x"},
      {"file://h:65535/x", "file | h | 65535 | /x | /x"},
      {"file://user:pw@host/x", "file | host | - | /x | /x"},
      {"file://user@/x", "file | - | - | /x | /x"},
      {"file://a@b@c/x", "file | b@c | - | /x | /x"},
      {"file://[::1]/x", "file | [::1] | - | /x | /x"},
      {"file://[::1]:8/x", "file | [::1] | 8 | /x | /x"},
      {"file://[a]b]/x", "file | [a]b] | - | /x | /x"},
      {"kitty-shell-cwd://h/a%20b?c#d", "kitty-shell-cwd | h | - | /a%20b | /a%20b?c#d"},
      // Errors.
      {"", "InvalidFormat"},
      {"file", "InvalidFormat"},
      {"no colon here", "UnexpectedCharacter"},
      {"fi le://h/x", "UnexpectedCharacter"},
      {"file://", "InvalidFormat"},
      {"file://?x", "InvalidFormat"},
      {"file://h:/x", "InvalidPort"},
      {"file://h:70000/x", "InvalidPort"},
      {"file://h:+1/x", "InvalidPort"},
      {"file://h:99999999999999999999/x", "InvalidPort"},
      {"file://:22/x", "InvalidFormat"},
      {"file://[::1/x", "InvalidFormat"},
      {"file://]x/y", "InvalidFormat"},
      {"file://[::1]:/x", "InvalidPort"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(parsed(text), expected) << text;
}

TEST(PwdUrl, PercentDecoding) {
  // "%zz%41" and "%%41" check that a "%" left as it is does not swallow the valid escape after it.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"/a%20b", "/a b"},
      {"%2f%2F", "//"},
      {"/end%", "/end%"},
      {"/end%4", "/end%4"},
      {"%zz%41", "%zzA"},
      {"%%41", "%A"},
      {"%00", std::string_view("\0", 1)},
      {"", ""},
  };
  for (const auto& [text, expected] : cases) {
    // The decoded view points into this array, so it is compared before the array goes out of
    // scope.
    std::array<char, 16> out;
    const Result<std::string_view> decoded = percentDecode(text, out);
    ASSERT_TRUE(decoded) << text;
    EXPECT_EQ(*decoded, expected) << text;
  }
}

TEST(PwdUrl, PercentDecodingRefusesWhatDoesNotFit) {
  std::array<char, 3> out;
  // Nine input bytes fill the three of the output exactly, which must still succeed.
  EXPECT_EQ(percentDecode("%41%42%43", out).value_or("x"), "ABC");
  // One plain byte more finds the output full.
  const Result<std::string_view> too_long = percentDecode("%41%42%43d", out);
  ASSERT_FALSE(too_long);
  EXPECT_EQ(too_long.error(), Error::NoSpaceLeft);
}

}  // namespace
}  // namespace nimbrel::termio
