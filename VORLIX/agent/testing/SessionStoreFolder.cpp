/*
 * Gives a session store a temporary data folder and writes index and session files where the store
 * will look for them. The environment points XDG_DATA_HOME into the folder, and the path helpers
 * build on the same place, so both must change together. Failure reports are collected from
 * construction until the destructor has drained the write queue.
 */
#include "agent/testing/SessionStoreFolder.h"

#include <unistd.h>

#include <algorithm>

#include <fmt/format.h>

#include "base/SharedJSONCoders.h"
#include "base/StoreFailureReporter.h"
#include "platform/AgentSessionWritesQueue.h"

namespace vorlix::testing {

// The minute must be 0 to 59, as the parsed date is used unchecked: 5 gives
// "2024-05-01T12:05:00Z".
Date minuteDate(int minute) { return *Date::parseIso8601(fmt::format("2024-05-01T12:{:02}:00Z", minute)); }

AgentSessionMeta sessionMeta(std::string title, int minute, std::optional<UUID> projectId, bool archived) {
  AgentSessionMeta meta;
  meta.title = std::move(title);
  meta.projectId = projectId;
  meta.model = AgentModel::fromStorageKey("gpt-4o");
  meta.createdAt = minuteDate(minute);
  meta.updatedAt = minuteDate(minute);
  meta.archived = archived;
  return meta;
}

AgentSession sessionWith(const AgentSessionMeta& meta, int messages) {
  AgentSession session;
  session.meta = meta;
  for (int i = 0; i < messages; ++i) {
    AgentMessage message;
    message.text = "message " + std::to_string(i);
    message.timestamp = meta.updatedAt;
    session.messages.push_back(std::move(message));
  }
  // Replaces any count the given meta carried, so that it agrees with the messages made here.
  session.meta.messageCount = messages;
  return session;
}

SessionStoreFolder::SessionStoreFolder() {
  installStoreFailureReporter([this](std::string_view label, std::string_view operation, std::string_view) {
    reports.push_back(fmt::format("{} {}", label, operation));
  });
}

// The writes a store queued reach this folder, and report here, before it
// goes.
SessionStoreFolder::~SessionStoreFolder() {
  // This must come before the reporter is removed, or late failures would go unrecorded. The
  // folder still exists here, since members are destroyed after this body.
  agentSessionWritesQueue().sync();
  installStoreFailureReporter(nullptr);
}

Environment SessionStoreFolder::environment() const {
  return {.variables = {{"XDG_DATA_HOME", (root_.path() / "data").string()}},
          .user = ::getuid(),
          .accountHome = [](uid_t) { return std::optional<std::string>(); },
          .temporaryRoot = root_.path() / "tmp"};
}

std::filesystem::path SessionStoreFolder::dataFolder() const { return root_.path() / "data" / "vorlix"; }

std::filesystem::path SessionStoreFolder::sessionFile(const UUID& id) const {
  return dataFolder() / "agent" / "sessions" / (id.string() + ".json");
}

std::vector<std::string> SessionStoreFolder::backups() const {
  std::vector<std::string> names;
  std::error_code error;
  // With the error code, a backups folder that does not exist yields an empty list instead of an
  // exception.
  for (const auto& entry : std::filesystem::directory_iterator(dataFolder() / "backups", error)) {
    names.push_back(entry.path().filename().string());
  }
  // Directory iteration has no set order, so sorting lets tests compare whole lists.
  std::ranges::sort(names);
  return names;
}

void SessionStoreFolder::writeIndex(std::string_view bytes) const {
  std::filesystem::create_directories(indexFile().parent_path());
  writeFile(indexFile(), bytes);
}

void SessionStoreFolder::writeIndex(const std::vector<AgentSessionMeta>& metas) const {
  writeIndex(*sharedISO8601Encoder.encode(metas));
}

void SessionStoreFolder::writeSession(const AgentSession& session) const {
  std::filesystem::create_directories(sessionFile(session.meta.id).parent_path());
  writeFile(sessionFile(session.meta.id), *sharedISO8601Encoder.encode(session));
}

void SessionStoreFolder::writeChats(const std::vector<AgentSessionMeta>& metas) const {
  // The file's own message count becomes 0, even where the index entry says otherwise.
  for (const AgentSessionMeta& meta : metas) writeSession(sessionWith(meta, 0));
}

AgentSessionStore SessionStoreFolder::makeStore() const {
  // The clock stands at 12:30, so chats made with a minute below 30 lie in the store's past.
  return AgentSessionStore(environment(), [] { return now; });
}

}  // namespace vorlix::testing
