/*
 * Pins down the chat id, the title and the merging of an imported conversation. Titles and merges
 * are tables of named rows, and the trace on each row puts its name into a failure message. The
 * small builders at the top make messages that have just a role and a text set, so the rows read
 * as short transcripts.
 */
#include "agent/model/ImportedConversation.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace vorlix {
namespace {

AgentMessage said(AgentRole role, std::string text) {
  AgentMessage message;
  message.role = role;
  message.text = std::move(text);
  return message;
}

AgentMessage user(std::string text) { return said(AgentRole::user, std::move(text)); }
AgentMessage reply(std::string text) { return said(AgentRole::assistant, std::move(text)); }

std::string repeated(std::string_view piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

// The two fixed strings guard ids that may already be stored: a change to the prefix, the hash or
// the bit marking would give a known key another chat.
TEST(ImportedConversation, DerivesTheChatIdFromTheKeysExactBytes) {
  EXPECT_EQ(importedSessionID("abc").string(), "32001818-B86A-5AF4-A180-4D5133F102AB");
  EXPECT_EQ(importedSessionID("").string(), "A4333628-7537-5213-9C27-C746F614E416");
  EXPECT_EQ(importedSessionID("abc"), importedSessionID("abc"));
  // Near misses in case, surrounding space and last letter, which show that the key is neither
  // trimmed nor folded before hashing.
  for (const char* other : {"ABC", " abc", "abc\n", "abd"}) {
    SCOPED_TRACE(other);
    EXPECT_NE(importedSessionID(other), importedSessionID("abc"));
  }
  const UUID::Bytes bytes = importedSessionID("session-41").bytes();
  // The high four bits hold the version, and the top two bits of byte 8 hold the variant, binary
  // 10.
  EXPECT_EQ(bytes[6] >> 4, 5);
  EXPECT_EQ(bytes[8] >> 6, 2);
}

// The row of spaces shows that the message is picked before its text is trimmed: the blank first
// message wins, trims to nothing and gives the fallback, and "Real question" is never looked at.
TEST(ImportedConversation, TitlesByTheFirstLineThatSaysSomething) {
  const std::string sixty = repeated("x", 60);
  // 61 user characters made of 122 code points, so a cut that counted code points would keep just
  // 30 letters with their accents.
  const std::string decomposed = repeated("e\u0301", 61);
  const struct {
    const char* name;
    std::vector<AgentMessage> messages;
    std::string title;
  } rows[] = {
      {"two empty lines, then a padded phrase", {user("\n\n   Fix the build  \nand the tests")}, "Fix the build"},
      {"line breaks of every kind", {user("\r\n\u2028\x0B\x0C\u0085Plan\u2029more")}, "Plan"},
      {"61 characters", {user(sixty + "y")}, sixty + "…"},
      {"exactly 60", {user(sixty)}, sixty},
      {"characters, not code points", {user(decomposed)}, repeated("e\u0301", 60) + "…"},
      {"assistant first, users empty", {reply("Here is what I found"), user(""), user("")}, "Here is what I found"},
      {"the first user text", {reply("Hello"), user("Question one"), user("Question two")}, "Question one"},
      {"a first user message of spaces", {user("   "), user("Real question")}, "Imported conversation"},
      {"only line breaks", {user("\n\n")}, "Imported conversation"},
      {"empty transcript", {}, "Imported conversation"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(importedConversationTitle(row.messages), row.title);
  }
}

// Which incoming positions come back as the stored messages.
std::vector<bool> keptPositions(const std::vector<AgentMessage>& stored, const std::vector<AgentMessage>& incoming,
                                const std::vector<AgentMessage>& result) {
  std::vector<bool> kept;
  for (std::size_t i = 0; i < result.size(); ++i) {
    // Ids tell a kept message from a replaced one, which works only because separately built
    // messages have different ids.
    const bool isStored = i < stored.size() && result[i].id == stored[i].id;
    EXPECT_TRUE(isStored || result[i] == incoming[i]) << "position " << i;
    kept.push_back(isStored);
  }
  return kept;
}

// Growth is accepted only at the last stored position. In "an earlier reply grew" the stored "Hel"
// is followed by another message, so "Hello" ends the match and the equal "c" after it is not kept
// either. In the flag row two regional indicators join into one user character, so the stored half
// is not a whole-character start of the pair.
TEST(ImportedConversation, KeepsTheStoredMessagesOverTheUnchangedStart) {
  const struct {
    const char* name;
    std::vector<AgentMessage> stored;
    std::vector<AgentMessage> incoming;
    std::vector<bool> kept;
  } rows[] = {
      {"the same", {user("a"), reply("b")}, {user("a"), reply("b")}, {true, true}},
      {"two more turns",
       {user("a"), reply("b")},
       {user("a"), reply("b"), user("c"), reply("d")},
       {true, true, false, false}},
      {"the last reply grew", {user("a"), reply("Hel")}, {user("a"), reply("Hello")}, {true, true}},
      {"an earlier reply grew",
       {user("a"), reply("Hel"), user("c")},
       {user("a"), reply("Hello"), user("c")},
       {true, false, false}},
      {"the second changed",
       {user("a"), reply("b"), user("c")},
       {user("a"), reply("B"), user("c")},
       {true, false, false}},
      {"shorter", {user("a"), reply("b"), user("c")}, {user("a")}, {true}},
      {"a role change at the start", {user("a"), reply("b")}, {reply("a"), reply("b")}, {false, false}},
      {"a stored empty last text", {user("a"), reply("")}, {user("a"), reply("anything")}, {true, true}},
      {"canonically equal", {user("caf\u00E9")}, {user("cafe\u0301")}, {true}},
      {"a composed letter is no extension", {reply("e")}, {reply("e\u0301")}, {false}},
      {"a mark on the last character is no extension", {reply("q")}, {reply("q\u0301 more")}, {false}},
      {"a flag half is no extension", {reply("\U0001F1FA")}, {reply("\U0001F1FA\U0001F1F8")}, {false}},
      {"nothing stored", {}, {user("a")}, {false}},
      {"nothing incoming", {user("a")}, {}, {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const std::vector<AgentMessage> result = reconcileImportedMessages(row.stored, row.incoming);
    // Stops the test on a wrong length, since the check below indexes `incoming` by the positions
    // of `result`.
    ASSERT_EQ(result.size(), row.incoming.size());
    EXPECT_EQ(keptPositions(row.stored, row.incoming, result), row.kept);
    // The incoming text wins at kept positions too: the stored composed "é" comes back in its
    // decomposed form.
    for (std::size_t i = 0; i < result.size(); ++i) EXPECT_EQ(result[i].text, row.incoming[i].text);
  }
}

// Sets a timestamp, an author and a tool call that the incoming message lacks, so building the
// result from the incoming side would lose them and fail the comparison.
TEST(ImportedConversation, AKeptMessageKeepsEverythingButItsText) {
  AgentMessage stored = reply("Working");
  stored.timestamp = Date::fromSecondsSince1970(1'700'000'000);
  stored.author = "agent";
  AgentToolCall call;
  call.id = "call-1";
  call.status = AgentToolStatus::completed;
  stored.toolCalls.push_back(call);
  const std::vector<AgentMessage> result = reconcileImportedMessages({stored}, {reply("Working on it")});
  AgentMessage expected = stored;
  expected.text = "Working on it";
  EXPECT_EQ(result, std::vector{expected});
}

}  // namespace
}  // namespace vorlix
