/*
 * Checks where a chat is loaded from and what the user is told when that fails. The tests fill a
 * temporary folder or the store's own maps, make a store on it and call loadSession, then look at
 * the result, the reports, the log and the store's state. One table goes through the failures,
 * further tests cover pending and cached chats, a blocked folder and the choice between index and
 * file meta, and the last feeds made-up errors straight to the wording functions.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "agent/store/AgentSessionStore.h"
#include "agent/testing/SessionStoreFolder.h"
#include "base/SharedJSONCoders.h"
#include "base/testing/LogCapture.h"
#include "base/testing/TemporaryFolder.h"

namespace vorlix {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::StartsWith;
using testing::sessionMeta;
using testing::sessionWith;
using testing::SessionStoreFolder;

// The closing parenthesis is added here because loadSession also appends it after the text.
std::string undecodable(const std::string& text) { return AgentSessionStore::undecodablePrefix + text + ")"; }

// The chat's file with `edit` applied to its JSON.
std::string editedFile(const AgentSession& session, const std::function<void(nlohmann::json&)>& edit) {
  // Starts from a valid encoding, so the edit is the one thing wrong with the file.
  nlohmann::json json = nlohmann::json::parse(*sharedISO8601Encoder.encode(session));
  edit(json);
  return json.dump();
}

struct FailureCase {
  const char* name;
  // The file's bytes; none leaves it missing.
  std::function<std::optional<std::string>(const AgentSession&)> file;
  // Runs once the store exists, for state that lives in memory, such as deletedIds.
  std::function<void(AgentSessionStore&, const UUID&)> prepare;
  std::function<void(const std::string&)> checkMessage;
  // Label and operation of each expected report, in order; empty demands that there is none.
  std::vector<std::string> reports;
  // At most one line, in which "ID" stands for the chat's id. Empty leaves the log unchecked
  // rather than demanding silence.
  std::vector<std::string> log;
};

TEST(AgentSessionStore, EachWayOfFailingHasItsOwnSentenceAndLeavesTheFile) {
  const auto encoded = [](const AgentSession& session) { return *sharedISO8601Encoder.encode(session); };
  const auto nothing = [](AgentSessionStore&, const UUID&) {};
  const auto is = [](std::string expected) {
    // Captures by value, since the parameter is gone by the time the row is checked.
    return [expected](const std::string& message) { EXPECT_EQ(message, expected); };
  };
  const FailureCase rows[] = {
      {"deleted in this run", encoded, [](AgentSessionStore& store, const UUID& id) { store.deletedIds.insert(id); },
       is(AgentSessionStore::deletedMessage), {}, {}},
      {"missing file", [](const AgentSession&) { return std::nullopt; }, nothing,
       [](const std::string& message) {
         EXPECT_EQ(message, std::string(AgentSessionStore::unreadablePrefix) + "No such file or directory");
       },
       {"agent-session read"}, {"error (agent-session-store): Failed to read session ID: No such file or directory"}},
      {"second message without an id",
       [&](const AgentSession& session) {
         // Index 1 is the second message, which the path shows as "[1]".
         return editedFile(session, [](nlohmann::json& json) { json["messages"][1].erase("id"); });
       },
       nothing, is(undecodable("missing id at messages.[1]")), {"agent-session decode"},
       {"error (agent-session-store): Failed to decode session ID: missing id at messages.[1]"}},
      {"a title of the wrong type",
       [&](const AgentSession& session) {
         return editedFile(session, [](nlohmann::json& json) { json["meta"]["title"] = 7; });
       },
       nothing, is(undecodable("type must be string, but is number at meta.title")), {"agent-session decode"},
       {"error (agent-session-store): Failed to decode session ID: type must be string, but is number at meta.title"}},
      {"not JSON", [](const AgentSession&) { return "not json at all"; }, nothing,
       [](const std::string& message) {
         // Pins both ends of the sentence and leaves the JSON parser's own wording between them
         // open.
         EXPECT_THAT(message, StartsWith(AgentSessionStore::undecodablePrefix));
         EXPECT_TRUE(message.ends_with(" at top level)")) << message;
       },
       {"agent-session decode"}, {}},
  };
  for (const FailureCase& row : rows) {
    SCOPED_TRACE(row.name);
    SessionStoreFolder folder;
    const AgentSession session = sessionWith(sessionMeta("Plan", 1), 3);
    const std::optional<std::string> bytes = row.file(session);
    if (bytes) {
      // No store has been made yet, so the folder for the file may not exist.
      std::filesystem::create_directories(folder.sessionFile(session.meta.id).parent_path());
      testing::writeFile(folder.sessionFile(session.meta.id), *bytes);
    }
    AgentSessionStore store = folder.makeStore();
    row.prepare(store, session.meta.id);
    // Starts after the store is made, so what its start-up repairs log doesn't count.
    const testing::LogCapture capture;
    const auto loaded = store.loadSession(session.meta.id);
    ASSERT_FALSE(loaded);
    row.checkMessage(loaded.error().message);
    EXPECT_THAT(folder.reports, ::testing::ElementsAreArray(row.reports));
    if (!row.log.empty()) {
      std::string expected = row.log[0];
      // The first "ID" is the placeholder, as the text before it has no capitals of that kind.
      expected.replace(expected.find("ID"), 2, session.meta.id.string());
      EXPECT_THAT(capture.lines(), ElementsAre(expected));
    }
    // For the missing file both sides are none, so this also shows that the failed load didn't
    // create one.
    EXPECT_EQ(testing::readFile(folder.sessionFile(session.meta.id)), bytes);
    EXPECT_THAT(folder.backups(), IsEmpty());
    // A failure must not be cached, or a later load could not see a repaired file.
    EXPECT_THAT(store.sessionCache, IsEmpty());
    // Comes last because it loads again, which for a bad file reports and logs a second time.
    EXPECT_FALSE(store.sessionForID(session.meta.id));
  }
}

TEST(AgentSessionStore, APendingChatLoadsWithoutItsFile) {
  SessionStoreFolder folder;
  AgentSessionStore store = folder.makeStore();
  const AgentSession session = sessionWith(sessionMeta("Pending", 1));
  // Put straight into the map, with no file written, so the load can succeed from here alone.
  store.pendingWrites.emplace(session.meta.id, session);
  EXPECT_EQ(store.loadSession(session.meta.id), session);
  // A pending chat is returned before any access stamp is made.
  EXPECT_THAT(store.cacheAccess, IsEmpty());
  EXPECT_THAT(folder.reports, IsEmpty());
}

TEST(AgentSessionStore, ACachedChatLoadsWhenItsFileIsGone) {
  SessionStoreFolder folder;
  const AgentSession session = sessionWith(sessionMeta("Cached", 1));
  folder.writeSession(session);
  AgentSessionStore store = folder.makeStore();
  // Reads the file and fills the cache that the second load depends on.
  ASSERT_TRUE(store.loadSession(session.meta.id));
  std::filesystem::remove(folder.sessionFile(session.meta.id));
  EXPECT_EQ(store.loadSession(session.meta.id), session);
  // Unlike a pending chat, a cache hit is stamped.
  EXPECT_EQ(store.cacheAccess.at(session.meta.id), 2u);
}

TEST(AgentSessionStore, NoSessionsFolderIsItsOwnFailure) {
  SessionStoreFolder folder;
  AgentSessionStore store = folder.makeStore();
  const std::filesystem::path sessions = folder.dataFolder() / "agent" / "sessions";
  // The store is made first, so its start-up sees a normal folder. remove() takes a directory only
  // when it is empty, which holds as no chat was written.
  std::filesystem::remove(sessions);
  // A plain file under that name keeps the folder from being used or created.
  testing::writeFile(sessions, "a file in its place");
  const auto loaded = store.loadSession(UUID());
  ASSERT_FALSE(loaded);
  EXPECT_EQ(loaded.error().message, AgentSessionStore::folderUnavailableMessage);
  // The load returns before any read, so there is nothing to report.
  EXPECT_THAT(folder.reports, IsEmpty());
}

TEST(AgentSessionStore, TheIndexEntryWinsOverTheFilesMetaUnlessTheFileIsNewer) {
  const struct {
    int indexMinute;
    // The file is of minute 5 in each row, so the middle row is the tie, which goes to the index.
    bool indexWins;
  } rows[] = {{9, true}, {5, true}, {2, false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.indexMinute);
    SessionStoreFolder folder;
    const AgentSession session = sessionWith(sessionMeta("From the file", 5));
    AgentSessionMeta entry = session.meta;
    // On the tie the times are equal, and the title and archived flag are what tells the two metas
    // apart.
    entry.title = "From the index";
    entry.archived = true;
    entry.updatedAt = testing::minuteDate(row.indexMinute);
    folder.writeSession(session);
    folder.writeIndex(std::vector{entry});
    AgentSessionStore store = folder.makeStore();
    const auto loaded = store.loadSession(session.meta.id);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->meta, row.indexWins ? entry : session.meta);
    // Whichever meta wins, the messages come from the file.
    EXPECT_EQ(loaded->messages, session.messages);
  }
}

TEST(AgentSessionStore, DescribesDecodingErrors) {
  const struct {
    AppError error;
    // The rows cover an array position, the top level, an escaped slash in a key, a parse error,
    // and a foreign domain whose message passes unchanged.
    const char* text;
  } rows[] = {
      {{"JSONDecoder", 403, "at /messages/1: key 'id' not found", nullptr}, "missing id at messages.[1]"},
      {{"JSONDecoder", 403, "at the top level: key 'meta' not found", nullptr}, "missing meta at top level"},
      {{"JSONDecoder", 302, "at /meta/a~1b/0: type must be string, but is null", nullptr},
       "type must be string, but is null at meta.a/b.[0]"},
      {{"JSONDecoder", 101, "not JSON: syntax error", nullptr}, "syntax error at top level"},
      {{"POSIX", 2, "No such file or directory", nullptr}, "No such file or directory"},
  };
  for (const auto& row : rows) EXPECT_EQ(AgentSessionStore::describeDecodingError(row.error), row.text);
  EXPECT_EQ(AgentSessionStore::codingPathText(""), "top level");
  EXPECT_EQ(AgentSessionStore::codingPathText("/messages/3"), "messages.[3]");
}

}  // namespace
}  // namespace vorlix
