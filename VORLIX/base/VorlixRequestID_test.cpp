/*
 * Checks the id rules, reading ids from headers and writing them into error texts and back,
 * largely through tables whose `why` is printed on failure. The last test covers the header fields
 * these functions rely on: lookup in any letter case and replacement by name.
 */
#include "base/VorlixRequestID.h"

#include <gtest/gtest.h>

namespace vorlix {
namespace {

TEST(VorlixRequestID, AnIdIsOneToSixtyFourLettersDigitsDashesAndUnderscores) {
  // 6 + 58 = 64 characters, the longest id allowed; the first six cover each kind of allowed
  // character.
  const std::string sixty_four = "aZ09-_" + std::string(58, 'x');
  struct Case {
    std::string text;
    std::optional<std::string> id;
    std::string_view why;
  };
  // White space is dropped at the ends only; inside the id it makes the whole text invalid, and
  // nothing is cleaned away.
  const Case cases[] = {
      {sixty_four, sixty_four, "64 characters"},
      {sixty_four + "x", std::nullopt, "65 characters"},
      {"r-12ab", "r-12ab", "a plain id"},
      {" \t r-12ab\r\n", "r-12ab", "white space around it trimmed"},
      {"\xe2\x80\x83r-12ab\xe2\x80\x83", "r-12ab", "Unicode spaces trimmed too"},
      {"r 12ab", std::nullopt, "a space inside"},
      {"r.12ab", std::nullopt, "a full stop inside"},
      {"r-12\xc3\xa9", std::nullopt, "a letter beyond ASCII"},
      {"", std::nullopt, "empty"},
      {"  \n", std::nullopt, "only white space"},
  };
  for (const Case& test : cases) EXPECT_EQ(VorlixRequestID::validate(test.text), test.id) << test.why;
}

TEST(VorlixRequestID, ResponsesGiveTheirIdWhateverTheNameCase) {
  EXPECT_EQ(VorlixRequestID::fromResponse(std::nullopt), std::nullopt);
  EXPECT_EQ(VorlixRequestID::fromResponse(HttpHeaderFields{{"X-Vorlix-Request-Id", "r-1"}}), "r-1");
  // The second field wins although it comes later, because its name matches letter for letter.
  EXPECT_EQ(VorlixRequestID::fromResponse(HttpHeaderFields{{"X-VORLIX-REQUEST-ID", "r-1"}, {"x-vorlix-request-id", "r-2"}}),
            "r-2")
      << "the exact name first";
  // An invalid id in the header gives the same result as no header.
  EXPECT_EQ(VorlixRequestID::fromResponse(HttpHeaderFields{{"x-vorlix-request-id", "r 1"}}), std::nullopt);

  EXPECT_EQ(VorlixRequestID::annotate("overloaded", HttpHeaderFields{{"X-Vorlix-Request-ID", "r-12ab"}}),
            "overloaded\n[vorlix request id: r-12ab]");
  // A similar header name is not taken, and the message comes back without an added line.
  EXPECT_EQ(VorlixRequestID::annotate("overloaded", HttpHeaderFields{{"x-request-id", "r-12ab"}}), "overloaded");
  EXPECT_EQ(VorlixRequestID::annotate("overloaded", std::nullopt), "overloaded");
  // A plain text picks the overload that takes an id, which trims and checks it in the same way.
  EXPECT_EQ(VorlixRequestID::annotate("overloaded", " r-9 "), "overloaded\n[vorlix request id: r-9]");
  EXPECT_EQ(VorlixRequestID::annotate("overloaded", "r.9"), "overloaded");
}

TEST(VorlixRequestID, TextsGiveTheIdOfTheirLastSuffix) {
  struct Case {
    std::string_view text;
    std::optional<std::string> id;
    std::string_view why;
  };
  // The unclosed marker in the third case hides the complete one before it. In the fifth case the
  // id ends at the first "]", which leaves only a space and so no id.
  const Case cases[] = {
      {"boom\n[vorlix request id: abc-123]", "abc-123", "one suffix"},
      {"a\n[vorlix request id: first]\nb\n[vorlix request id: second]", "second", "two suffixes: the last"},
      {"a\n[vorlix request id: first]\n[vorlix request id: open", std::nullopt, "the last has no ]"},
      {"[vorlix request id: bad id!]", std::nullopt, "not a valid id"},
      {"[vorlix request id: ] later]", std::nullopt, "empty up to the first ]"},
      {"no suffix at all", std::nullopt, "none"},
  };
  for (const Case& test : cases) EXPECT_EQ(extractRequestID(test.text), test.id) << test.why;
  // The round trip ties the written form to the one searched for.
  EXPECT_EQ(extractRequestID(VorlixRequestID::annotate("API error 500: x", "r-12ab")), "r-12ab");
}

TEST(HttpHeaderFields, SetKeepsOneFieldOfANameWhereTheFirstStood) {
  HttpHeaderFields headers{{"accept", "a"}, {"Host", "h"}, {"ACCEPT", "b"}};
  // `set` takes the place of the first match, uses the new spelling of the name and drops the
  // later match.
  headers.set("Accept", "c");
  EXPECT_EQ(headers, (HttpHeaderFields{{"Accept", "c"}, {"Host", "h"}}));
  headers.add("Set-Cookie", "1");
  headers.add("Set-Cookie", "2");
  // `add` keeps fields of the same name apart: 2 + 2 = 4.
  EXPECT_EQ(headers.fields().size(), 4U);
  // Of two equal names the first value is given; "Cookie" does not match a part of "Set-Cookie".
  EXPECT_EQ(headers.value("set-cookie"), "1");
  EXPECT_EQ(headers.value("Cookie"), std::nullopt);
}

}  // namespace
}  // namespace vorlix
