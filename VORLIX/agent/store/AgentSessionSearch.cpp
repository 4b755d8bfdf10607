// Searching the stored chats: titles from the index on the main thread,
// then the remaining candidates' contents on the blocking pool, from copies
// only, so that a search never touches the store while it runs and never
// changes it.

#include <fcntl.h>

#include <algorithm>
#include <functional>
#include <unordered_map>

#include "agent/store/AgentSessionSearchText.h"
#include "agent/store/AgentSessionStore.h"
#include "base/AwaitBlocking.h"
#include "base/FileDescriptor.h"
#include "base/MainThread.h"
#include "base/SharedJSONCoders.h"

namespace vorlix {

namespace {

// Gives a pointer into the map instead of copying a whole chat; it holds as long as the entry
// stays in the map. Null means the chat is not there.
const AgentSession* inMemory(const std::map<UUID, AgentSession>& sessions, const UUID& id) {
  const auto found = sessions.find(id);
  return found != sessions.end() ? &found->second : nullptr;
}

}  // namespace

std::optional<std::string> readChatFile(const std::filesystem::path& file) {
  // O_CLOEXEC keeps the descriptor out of any program another thread starts while the worker is
  // reading.
  const FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd.valid()) return std::nullopt;
  return readAll(fd.get());
}

// Asking for the folder makes it when missing, as a load would.
AgentSessionStore::ChatFileReader AgentSessionStore::chatFileReader(FileReader read) const {
  // The folder is worked out now and captured by value along with the reader. The returned
  // function holds no pointer to the store, so the worker can call it even when the store is gone.
  return [folder = JSONFileStoreBase::directoryURL("agent/sessions", environment_),
          read = std::move(read)](const UUID& id) { return read(folder / (id.string() + ".json")); };
}

std::optional<AgentSession> decodedChatFile(const std::optional<std::string>& bytes) {
  if (!bytes) return std::nullopt;
  Expected<AgentSession> session = sharedISO8601Decoder.decode<AgentSession>(*bytes);
  // Moves the chat out rather than copying all its messages. The decode error is dropped here; the
  // search only counts that there was one.
  return session ? std::optional(std::move(*session)) : std::nullopt;
}

AgentSessionTitleMatches matchTitles(const std::vector<AgentSessionMeta>& index, const AgentSessionSearchScope& scope,
                                     std::string_view preparedQuery, std::size_t limit, bool includeArchived) {
  // Sorting places rather than whole entries, each entry in scope is
  // copied once, into the hits or the candidates.
  std::vector<const AgentSessionMeta*> newestFirst;
  newestFirst.reserve(index.size());
  for (const AgentSessionMeta& meta : index) newestFirst.push_back(&meta);
  // The sort must be stable to keep index order among equal times: 5, 9, 5 becomes 9, then the
  // first 5, then the second.
  std::ranges::stable_sort(newestFirst, std::ranges::greater(),
                           [](const AgentSessionMeta* meta) { return meta->updatedAt; });
  AgentSessionTitleMatches matches;
  matches.candidates.reserve(index.size());
  for (const AgentSessionMeta* meta : newestFirst) {
    if (!scope.covers(*meta) || (meta->archived && !includeArchived)) continue;
    if (!searchTextMatches(meta->title, preparedQuery)) {
      matches.candidates.push_back(*meta);
      continue;
    }
    matches.hits.push_back(*meta);
    // Checked after the hit is added, so a limit of 0 would still give one hit; search turns such
    // limits away before. Stopping here leaves the candidates incomplete, so they must not be
    // searched after a truncated result.
    if (matches.hits.size() >= limit) {
      matches.truncated = true;
      break;
    }
  }
  return matches;
}

// Leaves out the title, since candidates are the chats whose title did not match. Tool input is
// compared as the text it is stored as, without parsing its JSON. The first match ends the search
// of the chat.
bool AgentSessionStore::sessionMatchesQuery(const AgentSession& session, std::string_view preparedQuery) {
  const auto matches = [preparedQuery](std::string_view text) { return searchTextMatches(text, preparedQuery); };
  if (session.summary && matches(*session.summary)) return true;
  return std::ranges::any_of(session.messages, [&matches](const AgentMessage& message) {
    return matches(message.text) || std::ranges::any_of(message.toolCalls, [&matches](const AgentToolCall& call) {
             return matches(call.inputJSON) || (call.resultText && matches(*call.resultText));
           });
  });
}

AgentSessionStore::DetachedResult AgentSessionStore::searchSessionBodies(
    const std::vector<AgentSessionMeta>& candidates, const std::map<UUID, AgentSession>& pendingWrites,
    const std::map<UUID, AgentSession>& sessionCache, std::string_view preparedQuery, std::size_t remaining,
    const ChatFileReader& chatFile) {
  DetachedResult result;
  for (const AgentSessionMeta& meta : candidates) {
    // A chat still waiting to be written is newer than its file, so memory is asked first and the
    // file is read only for chats found in neither map.
    const AgentSession* session = inMemory(pendingWrites, meta.id);
    if (session == nullptr) session = inMemory(sessionCache, meta.id);
    // Declared outside the branch because session points into it until the query has been tested.
    std::optional<AgentSession> read;
    if (session == nullptr) {
      read = decodedChatFile(chatFile(meta.id));
      if (!read) {
        // A chat that cannot be read is counted and passed over; it does not use up any of the
        // remaining hits.
        ++result.failures;
        continue;
      }
      session = &*read;
    }
    if (!sessionMatchesQuery(*session, preparedQuery)) continue;
    result.matched.push_back(meta.id);
    // Like the title stage, this tests after adding, so remaining must be at least 1.
    if (result.matched.size() >= remaining) {
      result.truncated = true;
      break;
    }
  }
  return result;
}

// Takes the query by value so that the coroutine's frame owns it across the wait. Everything
// needed from the store is read or copied on the main thread before the wait, and the results are
// put together after it from those copies.
Task<AgentSessionStore::SearchResults> AgentSessionStore::search(std::string query, SearchScope scope, int limit,
                                                                 bool includeArchived) {
  assertMainThread("AgentSessionStore::search");
  SearchResults results;
  results.includedArchived = includeArchived;
  const std::optional<std::string> prepared = preparedSearchQuery(query);
  // No limit allows no hit.
  if (!prepared || limit < 1) co_return results;
  AgentSessionTitleMatches titles =
      matchTitles(metas.get(), scope, *prepared, static_cast<std::size_t>(limit), includeArchived);
  results.hits = std::move(titles.hits);
  results.truncated = titles.truncated;
  const std::vector<AgentSessionMeta>& candidates = titles.candidates;
  // A full title stage would leave 0 remaining, and the content stage would still add one hit
  // beyond the limit.
  if (results.truncated || candidates.empty()) co_return results;

  const ChatFileReader chatFile = chatFileReader(searchFileReader);
  // The worker reads the frame's candidates while this task waits for it.
  const std::function<DetachedResult()> contentStage =
      [&candidates, pending = pendingWrites, cache = sessionCache, &prepared, &chatFile,
       remaining = static_cast<std::size_t>(limit) - results.hits.size()] {
        return searchSessionBodies(candidates, pending, cache, *prepared, remaining, chatFile);
      };
  const DetachedResult detached = co_await awaitBlocking(Qos::userInitiated, contentStage);

  // From here on only the frame's copies: the store may be gone.
  std::unordered_map<UUID, const AgentSessionMeta*> byId;
  // Points into the candidates instead of copying them again. Each matched id comes from that
  // list, so the lookup below cannot miss.
  for (const AgentSessionMeta& meta : candidates) byId.try_emplace(meta.id, &meta);
  for (const UUID& id : detached.matched) results.hits.push_back(*byId.at(id));
  // Titles were not truncated if this point is reached, so the content stage's flag alone decides.
  results.truncated = detached.truncated;
  results.decodeFailures = detached.failures;
  co_return results;
}

}  // namespace vorlix
