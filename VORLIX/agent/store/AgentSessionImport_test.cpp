/*
 * Imports outside transcripts into a real store and checks what a repeated import keeps, replaces
 * or drops. Each transcript is built with new message ids, so an id that survives a second import
 * shows that the stored message was kept and not the incoming one. Tests move the fixture's clock,
 * now, between imports to tell old times from new, and pin messages in marks to see which ones the
 * store lets go of. Results are read from the returned chat, from the index and, in the rebuild
 * test, from the file on disk.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "agent/model/ImportedConversation.h"
#include "agent/store/AgentSessionStore.h"
#include "agent/testing/ChatStoreFixture.h"
#include "base/SharedJSONCoders.h"

namespace vorlix {
namespace {

using ::testing::IsEmpty;

using AgentSessionImport = testing::ChatStoreFixture;

const AgentModel model = AgentModel::fromStorageKey("gpt-5");

// A transcript as the conversation-save tool hands it over: new ids, the
// time of the save, nothing else.
std::vector<AgentMessage> transcript(const std::vector<std::string>& texts, Date savedAt) {
  std::vector<AgentMessage> messages;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    AgentMessage message;
    // Turns alternate from the user: {"a", "b", "c"} gives user, assistant, user. A test that
    // needs another order changes the role afterwards.
    message.role = i % 2 == 0 ? AgentRole::user : AgentRole::assistant;
    message.text = texts[i];
    message.timestamp = savedAt;
    messages.push_back(std::move(message));
  }
  return messages;
}

// Lets a test compare identity alone where text or times are allowed to differ.
std::vector<UUID> idsOf(const std::vector<AgentMessage>& messages) {
  std::vector<UUID> ids;
  for (const AgentMessage& message : messages) ids.push_back(message.id);
  return ids;
}

// With no title given, it comes from the first line of the first message, so "Details" is left
// out. The source is trimmed of its outer space and line break. Nothing was stored before, so the
// incoming messages pass through unchanged, ids included, and the index and the loaded chat both
// agree with what was returned.
TEST_F(AgentSessionImport, SavesANewExternalChatUnderTheKeysId) {
  const UUID project;
  const std::vector<AgentMessage> messages = transcript({"How do I build this?\nDetails", "Run make."}, now);
  const AgentSession chat =
      store.importConversation("conversation-7", " Other Agent\n", std::nullopt, project, model, messages);
  EXPECT_EQ(chat.meta.id, importedSessionID("conversation-7"));
  EXPECT_EQ(chat.meta.title, "How do I build this?");
  EXPECT_EQ(chat.meta.origin, AgentSessionOrigin::external);
  EXPECT_EQ(chat.meta.externalId, "conversation-7");
  EXPECT_EQ(chat.meta.externalSource, "Other Agent");
  EXPECT_EQ(chat.meta.projectId, project);
  EXPECT_EQ(chat.meta.model, model);
  EXPECT_EQ(chat.meta.createdAt, now);
  EXPECT_EQ(chat.meta.messageCount, 2);
  EXPECT_EQ(chat.messages, messages);
  EXPECT_EQ(chat.usage, AgentTokenUsage{});
  EXPECT_EQ(entry(chat.meta.id), chat.meta);
  EXPECT_EQ(store.sessionForID(chat.meta.id), chat);
}

// Whitespace alone is as good as no value, so the title falls back to the message text. The second
// import brings no messages and still updates the same chat, now with its trimmed title in place
// of "Question".
TEST_F(AgentSessionImport, BlankSourceAndTitleCountAsNone) {
  const AgentSession chat =
      store.importConversation("k", "  \n", " \t ", std::nullopt, model, transcript({"Question"}, now));
  EXPECT_EQ(chat.meta.externalSource, std::nullopt);
  EXPECT_EQ(chat.meta.title, "Question");
  const AgentSession titled = store.importConversation("k", std::nullopt, "  Named  ", std::nullopt, model, {});
  EXPECT_EQ(titled.meta.title, "Named");
  EXPECT_EQ(titled.meta.id, chat.meta.id);
}

// Equal content does not join two imports; only a key does.
TEST_F(AgentSessionImport, WithoutAKeyEverySaveIsANewChat) {
  const AgentSession first =
      store.importConversation(std::nullopt, std::nullopt, std::nullopt, std::nullopt, model, transcript({"a"}, now));
  const AgentSession second =
      store.importConversation(std::nullopt, std::nullopt, std::nullopt, std::nullopt, model, transcript({"a"}, now));
  EXPECT_NE(first.meta.id, second.meta.id);
  EXPECT_EQ(first.meta.externalId, std::nullopt);
  EXPECT_EQ(store.metas.get().size(), 2u);
}

// The second transcript has new ids and times 90 seconds later, and neither counts as a change:
// role and text are the same, so the stored messages stay and with them their pins.
TEST_F(AgentSessionImport, TheSameTranscriptAgainChangesOnlyTheUpdateTime) {
  const std::vector<std::string> texts{"Plan the release", "Here is a plan"};
  const AgentSession first =
      store.importConversation("k", std::nullopt, "First title", std::nullopt, model, transcript(texts, now));
  for (const AgentMessage& message : first.messages) marks.togglePin(message.id);
  advanceClock(std::chrono::seconds(90));
  const AgentSession second =
      store.importConversation("k", std::nullopt, std::nullopt, std::nullopt, model, transcript(texts, now));
  EXPECT_EQ(second.meta.id, first.meta.id);
  EXPECT_EQ(idsOf(second.messages), idsOf(first.messages));
  EXPECT_EQ(second.meta.title, "First title");
  EXPECT_EQ(second.meta.createdAt, first.meta.createdAt);
  EXPECT_EQ(entry(first.meta.id).updatedAt, now);
  // Shows that the clock really moved, without which the check before it would hold even if the
  // update time had been left alone.
  EXPECT_GT(now, first.meta.updatedAt);
  for (const AgentMessage& message : first.messages) EXPECT_TRUE(isMarked(message.id));
  EXPECT_EQ(store.metas.get().size(), 1u);
}

// The first two turns match what is stored and keep their ids and first timestamps, though the
// incoming copies are 300 seconds newer. Turns 2 and 3 have no stored counterpart and are taken as
// they come.
TEST_F(AgentSessionImport, NewTurnsKeepTheStoredIdsAndTimes) {
  const Date firstSave = now;
  const AgentSession first =
      store.importConversation("k", std::nullopt, std::nullopt, std::nullopt, model, transcript({"a", "b"}, now));
  advanceClock(std::chrono::seconds(300));
  const std::vector<AgentMessage> incoming = transcript({"a", "b", "c", "d"}, now);
  const AgentSession grown = store.importConversation("k", std::nullopt, std::nullopt, std::nullopt, model, incoming);
  ASSERT_EQ(grown.messages.size(), 4u);
  EXPECT_EQ(grown.messages[0], first.messages[0]);
  EXPECT_EQ(grown.messages[1], first.messages[1]);
  EXPECT_EQ(grown.messages[1].timestamp, firstSave);
  EXPECT_EQ(grown.messages[2], incoming[2]);
  EXPECT_EQ(grown.messages[3].id, incoming[3].id);
  EXPECT_EQ(grown.messages[3].timestamp, now);
  EXPECT_EQ(grown.meta.messageCount, 4);
}

// The stored "Let me" is the start of the new text, so the message keeps its id and only its text
// is replaced. Compare the next test, where "b" becoming "B" is a different message.
TEST_F(AgentSessionImport, AStreamedReplyGrowsInPlace) {
  const AgentSession first =
      store.importConversation("k", std::nullopt, std::nullopt, std::nullopt, model, transcript({"a", "Let me"}, now));
  const AgentSession grown = store.importConversation("k", std::nullopt, std::nullopt, std::nullopt, model,
                                                      transcript({"a", "Let me check the logs."}, now));
  EXPECT_EQ(idsOf(grown.messages), idsOf(first.messages));
  EXPECT_EQ(grown.messages[1].text, "Let me check the logs.");
}

// Four stored messages, each pinned; a fork of the chat holds the first
// three.
struct DroppedCase {
  const char* name;
  std::vector<std::string> incoming;
  bool forked;
  // By position in the new transcript: whether the message there still has the stored id. Its
  // length is also the number of messages expected after the import.
  std::vector<bool> kept;
  // By position among the four stored messages, so it has four entries even when the new
  // transcript is shorter.
  std::vector<bool> marked;
};

// Once a position differs, everything from there on is new: after "b" turns into "B", the
// unchanged "c" and "d" get new ids too. The old b, c and d are then dropped and lose their pins.
// In the forked row the fork still holds a, b and c, so only the pin on d goes.
TEST_F(AgentSessionImport, ForgetsTheMarksOfDroppedMessagesUnlessAForkHoldsThem) {
  const DroppedCase rows[] = {
      {"the second changed", {"a", "B", "c", "d"}, false, {true, false, false, false}, {true, false, false, false}},
      {"the second changed, forked",
       {"a", "B", "c", "d"},
       true,
       {true, false, false, false},
       {true, true, true, false}},
      {"shorter", {"a", "b"}, false, {true, true}, {true, true, false, false}},
      {"a role change at the start",
       {"a", "b", "c", "d"},
       false,
       {false, false, false, false},
       {false, false, false, false}},
  };
  for (const DroppedCase& row : rows) {
    SCOPED_TRACE(row.name);
    // Each row gets a chat of its own, as all rows share one store.
    const std::string key = row.name;
    const AgentSession stored = store.importConversation(key, std::nullopt, std::nullopt, std::nullopt, model,
                                                         transcript({"a", "b", "c", "d"}, now));
    for (const AgentMessage& message : stored.messages) marks.togglePin(message.id);
    if (row.forked) {
      ASSERT_TRUE(store.forkSession(stored.meta.id, stored.messages[2].id));
    }
    std::vector<AgentMessage> incoming = transcript(row.incoming, now);
    // The texts stay equal here and only the first role differs, which is enough to keep none of
    // the four messages. The string_view makes this a comparison of text; two plain char pointers
    // would be compared by address.
    if (row.name == std::string_view("a role change at the start")) incoming[0].role = AgentRole::assistant;
    const AgentSession after = store.importConversation(key, std::nullopt, std::nullopt, std::nullopt, model, incoming);
    // Has to stop the test on a mismatch, since the loop below indexes the messages by the length
    // of kept.
    ASSERT_EQ(after.messages.size(), row.kept.size());
    for (std::size_t i = 0; i < row.kept.size(); ++i) {
      EXPECT_EQ(after.messages[i].id == stored.messages[i].id, row.kept[i]) << "position " << i;
    }
    for (std::size_t i = 0; i < row.marked.size(); ++i) {
      EXPECT_EQ(isMarked(stored.messages[i].id), row.marked[i]) << "marks of " << i;
    }
  }
}

// What the import sets afresh, such as project, model and source, is replaced even by nothing: a
// missing project clears the old one. A missing title is the exception and leaves the stored one.
// The rest comes from two places, the index entry for title, persona and flags, and the loaded
// chat for usage and queued prompts.
TEST_F(AgentSessionImport, AReimportReplacesTheProjectAndSummaryAndKeepsTheRest) {
  const UUID project;
  const AgentSession first =
      store.importConversation("k", "Agent", std::nullopt, project, model, transcript({"a"}, now));
  AgentSession continued = first;
  continued.summary = "before";
  continued.usage.input = 1200;
  QueuedPrompt prompt;
  prompt.text = "later";
  continued.queuedPrompts = std::vector{prompt};
  store.saveSession(continued);
  // These go into the index entry after the chat was saved, and the import starts from that entry,
  // so the rename holds.
  store.updateMeta(first.meta.id, [](AgentSessionMeta& meta) {
    meta.archived = true;
    meta.stuck = true;
    meta.title = "Renamed by the user";
    meta.personaId = "critic";
  });
  const AgentModel other = AgentModel::fromStorageKey("gpt-4o");
  const AgentSession again =
      store.importConversation("k", std::nullopt, std::nullopt, std::nullopt, other, transcript({"a"}, now));
  EXPECT_EQ(again.meta.projectId, std::nullopt);
  EXPECT_EQ(again.meta.model, other);
  EXPECT_EQ(again.meta.externalSource, std::nullopt);
  EXPECT_EQ(again.meta.title, "Renamed by the user");
  EXPECT_EQ(again.meta.personaId, "critic");
  EXPECT_EQ(again.summary, std::nullopt);
  EXPECT_EQ(again.usage.input, 1200);
  EXPECT_EQ(again.queuedPrompts, continued.queuedPrompts);
  const AgentSessionMeta& indexed = entry(first.meta.id);
  EXPECT_TRUE(indexed.archived);
  EXPECT_TRUE(indexed.stuck);
  EXPECT_EQ(indexed.projectId, std::nullopt);
}

// The index knows the chat but its file does not decode, so there are no stored messages to keep
// and the incoming ones are used whole. Title and creation time survive because they come from the
// index, while usage starts again from its default.
TEST_F(AgentSessionImport, AChatWhoseFileFailsIsRebuiltFromTheTranscript) {
  AgentSessionMeta meta = testing::sessionMeta("Stored", 1);
  meta.id = importedSessionID("k");
  folder.writeIndex({meta});
  testing::writeFile(folder.sessionFile(meta.id), "not json");
  // The fixture's own store existed before this index was written, so a second one is opened over
  // the folder. It needs the marks set by hand.
  AgentSessionStore reopened{folder.environment(), [this] { return now; }};
  reopened.messageMetaStore = &marks;
  const std::vector<AgentMessage> incoming = transcript({"a", "b"}, now);
  const AgentSession rebuilt =
      reopened.importConversation("k", std::nullopt, std::nullopt, std::nullopt, model, incoming);
  EXPECT_EQ(rebuilt.messages, incoming);
  EXPECT_EQ(rebuilt.meta.title, "Stored");
  EXPECT_EQ(rebuilt.meta.createdAt, meta.createdAt);
  EXPECT_EQ(rebuilt.usage, AgentTokenUsage{});
  // Exactly one report is expected, for the failed read; the import itself goes through.
  EXPECT_EQ(folder.reports, std::vector<std::string>{"agent-session decode"});
  // Both calls have to come before the read below, which checks that the rebuilt chat has replaced
  // the unreadable file.
  reopened.flushPendingWrites();
  reopened.waitForPendingWrites();
  EXPECT_EQ(sharedISO8601Decoder.decode<AgentSession>(*testing::readFile(folder.sessionFile(meta.id)))->messages,
            incoming);
}

// The key still gives the same id, but the deletion left no stored messages to match, so "a" keeps
// its new id and the creation time is that of the second import, 60 seconds on. The last check
// matters because deleteSession notes the id as deleted: an import under it must make the chat
// loadable again.
TEST_F(AgentSessionImport, AChatDeletedIsMadeAfreshUnderTheSameId) {
  const AgentSession first =
      store.importConversation("k", std::nullopt, std::nullopt, std::nullopt, model, transcript({"a"}, now));
  store.deleteSession(first.meta.id);
  advanceClock(std::chrono::seconds(60));
  const AgentSession again =
      store.importConversation("k", std::nullopt, std::nullopt, std::nullopt, model, transcript({"a"}, now));
  EXPECT_EQ(again.meta.id, first.meta.id);
  EXPECT_NE(again.messages[0].id, first.messages[0].id);
  EXPECT_EQ(again.meta.createdAt, now);
  EXPECT_TRUE(store.loadSession(first.meta.id));
}

}  // namespace
}  // namespace vorlix
