/*
 * Checks the JSON coders through a nested value type, since dates inside maps and vectors are
 * where the scoped date strategy has to reach. The tests cover the text each strategy writes and
 * what it reads back, which ISO 8601 forms are accepted, the wording of decoding errors and the
 * refusal of invalid UTF-8. Error texts are compared in full in the decoding test, so a change in
 * the JSON library's wording shows up here too.
 */
#include "base/JSONCoder.h"

#include <map>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/SharedJSONCoders.h"

namespace vorlix {
namespace {

using ::testing::StartsWith;

struct Visit {
  std::string place;
  Date when;
  std::map<std::string, std::vector<Date>> later;
};
// Generates the to_json and from_json pair for Visit. The reading half asks for each key by name
// and throws when one is absent, which gives the "key 'when' not found" row further down.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Visit, place, when, later)

// 2024-05-01T12:34:56.123456Z.
constexpr double visit_seconds = 1'714'566'896.123456;

// The two numeric rows describe one instant from different epochs: 1714566896.123456 less
// 978307200, the seconds between the starts of 1970 and 2001, is 736259696.123456. The keys appear
// sorted in the expected text, not in member order, because the library's objects are ordered
// maps.
TEST(JSONCoder, EachDateStrategyCodesNestedDatesAndRoundTrips) {
  const struct {
    DateCodingStrategy strategy;
    const char* encoded;
    // What comes back of visit_seconds.
    double decoded;
  } rows[] = {
      // A fraction is dropped on the way out.
      {DateCodingStrategy::iso8601,
       R"({"later":{"next":["2024-05-01T12:34:56Z"]},"place":"Oslo","when":"2024-05-01T12:34:56Z"})",
       1'714'566'896.0},
      {DateCodingStrategy::deferredToDate,
       R"({"later":{"next":[736259696.123456]},"place":"Oslo","when":736259696.123456})", visit_seconds},
      {DateCodingStrategy::secondsSince1970,
       R"({"later":{"next":[1714566896.123456]},"place":"Oslo","when":1714566896.123456})", visit_seconds},
  };
  const Date when = Date::fromSecondsSince1970(visit_seconds);
  const Visit visit{"Oslo", when, {{"next", {when}}}};
  for (const auto& row : rows) {
    SCOPED_TRACE(static_cast<int>(row.strategy));
    const JSONEncoder encoder{row.strategy};
    const JSONDecoder decoder{row.strategy};
    const Expected<std::string> bytes = encoder.encode(visit);
    // ASSERT rather than EXPECT, because the lines below dereference the result and must not do so
    // when it holds an error.
    ASSERT_TRUE(bytes) << bytes.error().message;
    // The decimal text may carry more digits than the microsecond.
    const nlohmann::json expected = nlohmann::json::parse(row.encoded);
    EXPECT_EQ(nlohmann::json::parse(*bytes).dump(), expected.dump());
    const Expected<Visit> back = decoder.decode<Visit>(*bytes);
    ASSERT_TRUE(back) << back.error().message;
    const Date decoded = Date::fromSecondsSince1970(row.decoded);
    // Compared as text down to the microsecond, since moving a double between epochs can change
    // its last bits.
    EXPECT_EQ(back->when.iso8601WithMicroseconds(), decoded.iso8601WithMicroseconds());
    EXPECT_EQ(back->later.at("next").at(0).iso8601WithMicroseconds(), decoded.iso8601WithMicroseconds());
    // The coder's strategy is gone with it.
    EXPECT_EQ(DateCodingScope::current(), DateCodingStrategy::deferredToDate);
  }
}

// An offset is taken off to reach UTC: 14:34:56 at +02:00 and 07:04:56 at -05:30 are both
// 12:34:56Z. The refused rows each break one rule: a fraction, no zone, a blank in place of the T,
// a day that does not exist, an offset without its colon, and a number in place of a string.
TEST(JSONCoder, ISO8601DecodingTakesTheInternetDateTimeWithoutAFraction) {
  const struct {
    const char* json;
    const char* date;  // nullptr: refused
  } rows[] = {
      {R"("2024-05-01T12:34:56Z")", "2024-05-01T12:34:56Z"},
      {R"("2024-05-01T14:34:56+02:00")", "2024-05-01T12:34:56Z"},
      {R"("2024-05-01T07:04:56-05:30")", "2024-05-01T12:34:56Z"},
      {R"("2024-05-01T12:34:56.5Z")", nullptr},
      {R"("2024-05-01T12:34:56")", nullptr},
      {R"("2024-05-01 12:34:56Z")", nullptr},
      {R"("2024-02-30T12:34:56Z")", nullptr},
      {R"("2024-05-01T12:34:56+0200")", nullptr},
      {"736259696", nullptr},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.json);
    const Expected<Date> date = sharedISO8601Decoder.decode<Date>(row.json);
    if (row.date == nullptr) {
      EXPECT_FALSE(date);
    } else {
      ASSERT_TRUE(date) << date.error().message;
      EXPECT_EQ(date->iso8601(), row.date);
    }
  }
}

// Where the valid visit stands first, the path must name index 1, which shows that the failing
// element is reported and not merely the array. A missing key has no value to point at, so its
// path ends at the object that lacks it. The last row fails on the outermost value, whose path is
// empty, and so reads "at the top level".
TEST(JSONCoder, ADecodingErrorNamesWhereAndWhy) {
  const char* const good = R"({"place":"Oslo","when":"2024-05-01T12:34:56Z","later":{}})";
  const struct {
    std::string json;
    std::string message;
  } rows[] = {
      {"[" + std::string(good) + R"(,{"place":7,"when":"2024-05-01T12:34:56Z","later":{}}])",
       "at /1/place: type must be string, but is number"},
      {R"([{"place":"Oslo","later":{}}])", "at /0: key 'when' not found"},
      {R"([{"place":"Oslo","when":"yesterday","later":{}}])",
       "at /0/when: expected date string to be ISO8601-formatted: \"yesterday\""},
      {"[" + std::string(good) + R"(,{"place":"Oslo","when":"2024-05-01T12:34:56Z","later":{"x":[1]}}])",
       "at /1/later/x/0: type must be string, but is number"},
      {R"({"place":"Oslo"})", "at the top level: type must be array, but is object"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.json);
    const Expected<std::vector<Visit>> visits = sharedISO8601Decoder.decode<std::vector<Visit>>(row.json);
    ASSERT_FALSE(visits);
    EXPECT_EQ(visits.error().domain, "JSONDecoder");
    EXPECT_EQ(visits.error().message, row.message);
  }
  // Text that is not JSON takes the other branch, which keeps the parser's line and column. The
  // input ends after one character, hence column 2.
  const Expected<Visit> unparsed = sharedISO8601Decoder.decode<Visit>("{");
  ASSERT_FALSE(unparsed);
  EXPECT_EQ(fullDescription(unparsed.error()),
            "JSONDecoder error 101: not JSON: parse error at line 1, column 2: syntax error while parsing object key "
            "- unexpected end of input; expected string literal");
}

// The byte 0xff occurs nowhere in valid UTF-8. Building the JSON value accepts it; the failure
// comes when the value is printed, still inside the encoder's try block.
TEST(JSONCoder, TextThatIsNotUTF8DoesNotEncode) {
  const Expected<std::string> bytes = sharedISO8601Encoder.encode(std::vector<std::string>{"ok", "\xff"});
  ASSERT_FALSE(bytes);
  EXPECT_EQ(bytes.error().domain, "JSONEncoder");
  EXPECT_EQ(bytes.error().code, 316);
  EXPECT_THAT(bytes.error().message, StartsWith("cannot encode: invalid UTF-8 byte"));
}

}  // namespace
}  // namespace vorlix
