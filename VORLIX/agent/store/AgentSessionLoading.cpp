// Loading one chat, and the text of a decoding failure for the user.

#include <fcntl.h>

#include <cerrno>
#include <string_view>

#include "agent/store/AgentSessionStore.h"
#include "base/FileDescriptor.h"
#include "base/Logger.h"
#include "base/SharedJSONCoders.h"
#include "base/StoreFailureReporter.h"

namespace vorlix {

namespace {

const Logger session_store_logger{"agent-session-store"};

constexpr std::string_view session_label = "agent-session";

// The whole file or a POSIX error; a failed open and a failed read end in the same error path.
Expected<std::string> readWholeFile(const std::filesystem::path& file) {
  const FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
  std::optional<std::string> bytes = fd.valid() ? readAll(fd.get()) : std::nullopt;
  if (bytes) return std::move(*bytes);
  // Copied first, before building the error text or closing the descriptor at the return can
  // change errno.
  const int error = errno;
  return std::unexpected(AppError{"POSIX", error, errorText(error), nullptr});
}

// The decoder's "at <pointer>: <reason>"; the whole document for "at the
// top level: <reason>".
struct LocatedReason {
  // Empty for the whole document, otherwise it starts with "/".
  std::string pointer;
  std::string reason;
};

std::optional<LocatedReason> locatedReason(std::string_view message) {
  constexpr std::string_view top_level = "at the top level: ";
  if (message.starts_with(top_level)) return LocatedReason{"", std::string(message.substr(top_level.size()))};
  if (!message.starts_with("at /")) return std::nullopt;
  // The first ": " ends the pointer. In "at /messages/1: key 'id' not found" it is at 14, so the
  // 11 characters from 3 on are "/messages/1" and the reason starts at 16.
  const std::size_t end = message.find(": ");
  if (end == std::string_view::npos) return std::nullopt;
  return LocatedReason{std::string(message.substr(3, end - 3)), std::string(message.substr(end + 2))};
}

// The key of the library's "key 'id' not found".
std::optional<std::string> missingKey(std::string_view reason) {
  constexpr std::string_view head = "key '";
  constexpr std::string_view tail = "' not found";
  // The size check keeps head and tail from sharing the quote: "key ' not found" has 15 characters
  // and passes both other tests, but 15 - 5 - 11 would wrap below zero.
  if (!reason.starts_with(head) || !reason.ends_with(tail) || reason.size() < head.size() + tail.size()) {
    return std::nullopt;
  }
  return std::string(reason.substr(head.size(), reason.size() - head.size() - tail.size()));
}

bool isPosition(std::string_view token) {
  // An empty token needs its own test, since a search in it finds no other character either.
  return !token.empty() && token.find_first_not_of("0123456789") == std::string_view::npos;
}

// A pointer token with "~1" and "~0" written back as "/" and "~".
std::string unescapedToken(std::string_view token) {
  std::string text;
  for (std::size_t i = 0; i < token.size(); ++i) {
    if (token[i] == '~' && i + 1 < token.size() && (token[i + 1] == '0' || token[i + 1] == '1')) {
      // Steps over both characters in one pass, so "~01" becomes "~1" and is not unescaped again
      // to "/". A "~" before anything else stays as it is.
      text += token[++i] == '0' ? '~' : '/';
    } else {
      text += token[i];
    }
  }
  return text;
}

// The ids nlohmann::json gives these two exceptions, parse_error.101 and out_of_range.403.
constexpr int parse_error_code = 101;
constexpr int key_not_found_code = 403;

}  // namespace

// Turns a JSON pointer into a readable path: "/meta/a~1b/0" becomes "meta.a/b.[0]". The first
// character is dropped unchecked, so a pointer that isn't empty must start with "/".
std::string AgentSessionStore::codingPathText(std::string_view pointer) {
  if (pointer.empty() || pointer == "/") return "top level";
  std::string text;
  std::string_view rest = pointer.substr(1);
  while (true) {
    const std::size_t slash = rest.find('/');
    // Split before unescaping, so a "/" inside a key doesn't cut it in two. Without a further
    // slash the count is npos and the token is all that is left.
    const std::string_view token = rest.substr(0, slash);
    if (!text.empty()) text += '.';
    text += isPosition(token) ? "[" + std::string(token) + "]" : unescapedToken(token);
    if (slash == std::string_view::npos) break;
    rest.remove_prefix(slash + 1);
  }
  return text;
}

// Rewords a decoder error as reason and place. An error of another domain, or one whose message
// doesn't have the expected form, comes back with its message unchanged.
std::string AgentSessionStore::describeDecodingError(const AppError& error) {
  if (error.domain != "JSONDecoder") return error.message;
  constexpr std::string_view not_json = "not JSON: ";
  if (error.code == parse_error_code && std::string_view(error.message).starts_with(not_json)) {
    return error.message.substr(not_json.size()) + " at " + codingPathText("");
  }
  const std::optional<LocatedReason> located = locatedReason(error.message);
  if (!located) return error.message;
  if (error.code == key_not_found_code) {
    // A reason worded differently falls through to the general form below.
    if (const std::optional<std::string> key = missingKey(located->reason)) {
      return "missing " + *key + " at " + codingPathText(located->pointer);
    }
  }
  return located->reason + " at " + codingPathText(located->pointer);
}

std::expected<AgentSession, AgentSessionStore::LoadFailure> AgentSessionStore::loadSession(const UUID& id) {
  // Looked up first, since the file may not hold this state yet. It leaves the access stamps
  // alone.
  if (const auto pending = pendingWrites.find(id); pending != pendingWrites.end()) return pending->second;
  if (const auto cached = sessionCache.find(id); cached != sessionCache.end()) {
    stampAccess(id);
    return cached->second;
  }
  // Tested before the disk is touched, so a file still lying there isn't read.
  if (deletedIds.contains(id)) return std::unexpected(LoadFailure{deletedMessage});
  const std::optional<std::filesystem::path> file = sessionFileURL(id);
  if (!file) return std::unexpected(LoadFailure{folderUnavailableMessage});
  const Expected<std::string> bytes = readWholeFile(*file);
  if (!bytes) {
    session_store_logger.error("Failed to read session {}: {}", id.string(), bytes.error().message);
    reportStoreFailure(session_label, "read", bytes.error());
    return std::unexpected(LoadFailure{unreadablePrefix + bytes.error().message});
  }
  Expected<AgentSession> session = sharedISO8601Decoder.decode<AgentSession>(*bytes);
  if (!session) {
    const std::string text = describeDecodingError(session.error());
    session_store_logger.error("Failed to decode session {}: {}", id.string(), text);
    // Reports the reworded text but keeps the decoder's domain and code.
    reportStoreFailure(session_label, "decode", AppError{session.error().domain, session.error().code, text, nullptr});
    return std::unexpected(LoadFailure{undecodablePrefix + text + ")"});
  }
  const std::vector<AgentSessionMeta>& index = metas.get();
  const auto entry = std::ranges::find(index, id, &AgentSessionMeta::id);
  // Only the meta is taken from the index, and a tie goes to the index: for a file of minute 5, an
  // entry of minute 5 or 9 wins and one of minute 2 loses. The messages stay the file's.
  if (entry != index.end() && entry->updatedAt >= session->meta.updatedAt) session->meta = *entry;
  // Must come before the move below, which empties the session. The cache thus gets the meta
  // chosen above.
  cacheSession(*session);
  return std::move(*session);
}

// Drops the reason for callers that don't need it; loadSession has already logged and reported a
// read or decode failure.
std::optional<AgentSession> AgentSessionStore::sessionForID(const UUID& id) {
  std::expected<AgentSession, LoadFailure> loaded = loadSession(id);
  if (!loaded) return std::nullopt;
  return std::move(*loaded);
}

}  // namespace vorlix
