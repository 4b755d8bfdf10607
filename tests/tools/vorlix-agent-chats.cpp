// vorlix-agent's whole-chat commands on the session store: create, fork,
// rename, delete and import.

#include <algorithm>
#include <optional>

#include "agent/store/AgentSessionStore.h"
#include "base/JSONCoder.h"
#include "base/SharedJSONCoders.h"
#include "vorlix-agent.h"

namespace vorlix_agent {

using nlohmann::json;
using vorlix::AgentSessionStore;
using vorlix::UUID;

namespace {

// Encodes with the shared encoder and parses the text back, so the chat is printed as nested JSON
// rather than as one quoted string.
json stored(const vorlix::AgentSession& chat) { return json::parse(*vorlix::sharedISO8601Encoder.encode(chat)); }

// The "--title T" and "--project ID" options from `first` on.
struct Options {
  std::optional<std::string> title;
  std::optional<UUID> project;
  // Callers must check this before using the other two, which may already be filled when a later
  // word turns out wrong.
  bool valid = true;
};

// Reads the words in pairs and stops at the first that does not fit: an unknown or repeated
// option, one without a value, a bad id, or --project where it is not allowed. Starting at or past
// the end is valid and leaves both options unset.
Options options(const Args& args, std::size_t first, bool allowProject) {
  Options found;
  for (std::size_t index = first; index < args.size() && found.valid; ++index) {
    if (index + 1 >= args.size()) {
      found.valid = false;
    } else if (args[index] == "--title" && !found.title) {
      // The next word is taken as it is, even if it looks like an option: "--title --project" sets
      // the title to "--project". The increment here skips the value, and the loop's own moves on
      // to the next option.
      found.title = std::string(args[++index]);
    } else if (args[index] == "--project" && allowProject && !found.project) {
      found.project = UUID::fromString(args[++index]);
      found.valid = found.project.has_value();
    } else {
      found.valid = false;
    }
  }
  return found;
}

// `create [--project ID] [--title T]`: the new chat.
int created(AgentSessionStore& store, const Args& args) {
  const Options given = options(args, 1, true);
  if (!given.valid) return badUsage();
  return printed(stored(store.createSession(given.project, given.title)));
}

// `fork ID MESSAGE_ID [--title T]`: the new chat.
int forked(AgentSessionStore& store, const Args& args) {
  const std::optional<UUID> source = args.size() >= 3 ? UUID::fromString(args[1]) : std::nullopt;
  const std::optional<UUID> message = args.size() >= 3 ? UUID::fromString(args[2]) : std::nullopt;
  // With fewer than three words the loop in options() never starts, so it can be called ahead of
  // the check below. A --project makes the command invalid here.
  const Options given = options(args, 3, false);
  if (!source || !message || !given.valid) return badUsage();
  const std::optional<vorlix::AgentSession> fork = store.forkSession(*source, *message, given.title);
  return fork ? printed(stored(*fork)) : failed("no such chat or message");
}

// `rename ID TITLE`: the entry as it then stands.
int renamed(AgentSessionStore& store, const Args& args) {
  // The title must arrive as a single argument; an unquoted title of two words makes four
  // arguments and counts as bad usage.
  const std::optional<UUID> id = args.size() == 3 ? UUID::fromString(args[1]) : std::nullopt;
  if (!id) return badUsage();
  store.renameSession(*id, args[2]);
  const auto& list = store.metas.get();
  // The rename's own call is not asked for a result, so an unknown id shows only here, when no
  // entry in the list carries it.
  const auto entry = std::ranges::find(list, *id, &vorlix::AgentSessionMeta::id);
  if (entry == list.end()) return failed("no such chat: " + std::string(args[1]));
  return printed(json::parse(*vorlix::sharedISO8601Encoder.encode(*entry)));
}

// `delete ID`.
int deleted(AgentSessionStore& store, const Args& args) {
  const std::optional<UUID> id = args.size() == 2 ? UUID::fromString(args[1]) : std::nullopt;
  if (!id) return badUsage();
  store.deleteSession(*id);
  // Echoes the parsed id without looking it up, so the reply does not tell whether a chat had that
  // id.
  return printed({{"deleted", id->string()}});
}

// A missing key and an explicit null both give nullopt. A value of another type, such as a number
// for a title, makes get throw, so calls belong inside the try block of imported().
template <class T>
std::optional<T> member(const json& object, const char* key) {
  const auto found = object.find(key);
  if (found == object.end() || found->is_null()) return std::nullopt;
  return found->get<T>();
}

// `import FILE`: {"externalId", "source", "title", "projectId", "model"
// (a storage key), "messages" (stored messages)}; the chat the import
// built.
int imported(AgentSessionStore& store, const Args& args) {
  if (args.size() != 2) return badUsage();
  const std::optional<std::string> bytes = fileText(args[1]);
  if (!bytes) return failed("cannot read " + std::string(args[1]));
  // With exceptions turned off, malformed text gives a discarded value, which is not an object and
  // so fails the next check.
  const json request = json::parse(*bytes, nullptr, false);
  // Both keys must be known to exist before request[...] is used below, because indexing a const
  // object does not add a missing key. The other members are optional.
  if (!request.is_object() || !request.contains("model") || !request.contains("messages")) {
    return failed("not an import: " + std::string(args[1]));
  }
  // The decoder works on text, so the array is dumped again first. Messages that do not decode end
  // the command before the store is touched.
  const vorlix::Expected<std::vector<vorlix::AgentMessage>> messages =
      vorlix::sharedISO8601Decoder.decode<std::vector<vorlix::AgentMessage>>(request["messages"].dump());
  if (!messages) return failed(messages.error().message);
  try {
    std::optional<UUID> project;
    if (const std::optional<std::string> text = member<std::string>(request, "projectId")) {
      project = UUID::fromString(*text);
      // An id that is present but malformed is an error, while an absent or null one imports the
      // chat without a project.
      if (!project) return failed("not an id: " + *text);
    }
    const vorlix::AgentSession chat =
        store.importConversation(member<std::string>(request, "externalId"), member<std::string>(request, "source"),
                                 member<std::string>(request, "title"), project,
                                 vorlix::AgentModel::fromStorageKey(request["model"].get<std::string>()), *messages);
    return printed(stored(chat));
  } catch (const json::exception& error) {
    return failed(error.what());
  }
}

}  // namespace

// `args` must not be empty, and its first word must already be one of the five commands: whatever
// is not matched here is handled as an import. The handlers get the command word too, so their own
// arguments start at index 1.
int chats(AgentSessionStore& store, const Args& args) {
  if (args[0] == "create") return created(store, args);
  if (args[0] == "fork") return forked(store, args);
  if (args[0] == "rename") return renamed(store, args);
  if (args[0] == "delete") return deleted(store, args);
  return imported(store, args);
}

}  // namespace vorlix_agent
