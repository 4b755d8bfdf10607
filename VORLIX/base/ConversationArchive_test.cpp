/*
 * Checks that archive modes survive the trip to their stored texts and back, and runs a table of
 * texts against the titles expected of them, with lengths on both sides of the limit.
 */
#include "base/ConversationArchive.h"

#include <gtest/gtest.h>

namespace vorlix {
namespace {

TEST(ConversationArchive, ModesRoundTripThroughTheirStoredTexts) {
  for (const ConversationArchiveMode mode :
       {ConversationArchiveMode::off, ConversationArchiveMode::local, ConversationArchiveMode::cloud}) {
    EXPECT_EQ(conversationArchiveMode(rawValue(mode)), mode);
  }
  // The match is exact, so a different case names no mode.
  EXPECT_EQ(conversationArchiveMode("Cloud"), std::nullopt);
}

TEST(ConversationArchive, TitlesFoldWhiteSpaceAndStopAtTwoHundredCharacters) {
  const std::vector<std::pair<std::string, std::string>> cases{
      {"", ""},
      {" \t\n ", ""},
      {"  one\r\n two\u2003three \u2028", "one two three"},
      {std::string(200, 'x'), std::string(200, 'x')},
      {std::string(201, 'x'), std::string(199, 'x') + "\u2026"},
      // Characters, not bytes: each "é" here is a letter and a combining mark.
      {[] {
         // These 201 characters are 402 code points and 603 bytes, so a cut that counted either
         // would keep fewer than the 199 expected.
         std::string text;
         for (int i = 0; i < 201; ++i) text += "e\u0301";
         return text;
       }(),
       [] {
         std::string text;
         for (int i = 0; i < 199; ++i) text += "e\u0301";
         return text + "\u2026";
       }()},
  };
  for (const auto& [text, title] : cases) EXPECT_EQ(ConversationArchiveStore::singleLineTitle(text), title) << text;
}

}  // namespace
}  // namespace vorlix
