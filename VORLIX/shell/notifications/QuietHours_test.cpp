/*
 * Checks how QuietHours passes into JSON and back. One test feeds fixed texts to the decoder, and
 * the other sends values through both directions and then reads stored bytes that are damaged or
 * absent.
 */
#include "shell/notifications/QuietHours.h"

#include <gtest/gtest.h>

#include <string>

namespace vorlix {
namespace {

TEST(QuietHours, DecodesOnlyAnObjectWithTheThreeKeysOfTheirTypes) {
  const struct {
    std::string json;
    std::optional<QuietHours> decoded;
  } cases[] = {
      {R"({"startMinutes":60,"endMinutes":120,"enabled":true})", QuietHours{60, 120, true}},
      {R"({"enabled":false,"endMinutes":0,"startMinutes":0,"extra":1})", QuietHours{0, 0, false}},
      {R"({"startMinutes":60,"endMinutes":120})", std::nullopt},
      {R"({"startMinutes":60,"endMinutes":120,"enabled":1})", std::nullopt},
      {R"({"startMinutes":"60","endMinutes":120,"enabled":true})", std::nullopt},
      {R"({"startMinutes":60.5,"endMinutes":120,"enabled":true})", std::nullopt},
      {R"([60,120,true])", std::nullopt},
      {"not json", std::nullopt},
  };
  // The raw text goes into the failure message, as nothing else tells the cases apart.
  for (const auto& [json, decoded] : cases) EXPECT_EQ(QuietHours::fromJSON(json), decoded) << json;
}

TEST(QuietHours, EncodesWhatItDecodesAndFallsBackToTheDefaultForBadData) {
  // Minutes outside a day, -5 and 100000, come back unchanged: neither direction clamps or rejects
  // them.
  for (const QuietHours hours : {QuietHours{}, QuietHours{0, 1439, true}, QuietHours{-5, 100000, false}}) {
    EXPECT_EQ(QuietHours::fromJSON(hours.json()), hours);
  }
  const std::string bad = "{broken";
  EXPECT_EQ(QuietHours::stored(DefaultsValue::Data(bad.begin(), bad.end())), QuietHours{});
  // The default is spelt out, 22:00 to 08:00 and off, so that a change to it fails here.
  EXPECT_EQ(QuietHours::stored(std::nullopt), (QuietHours{1320, 480, false}));
}

}  // namespace
}  // namespace vorlix
