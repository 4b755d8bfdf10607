// vorlix-agent's memory and marks commands: the agent's memory store and
// the message marks store of the environment's data folder, made as at
// first use, asked or changed once. Each command waits for the agent
// stores' write queue before the process ends, so that what it changed is
// on disk.

#include <algorithm>
#include <expected>
#include <optional>

#include "agent/model/AgentMemoryStore.h"
#include "agent/model/AgentMessageMetaStore.h"
#include "base/MainThread.h"
#include "base/SharedJSONCoders.h"
#include "base/testing/TemporaryFolder.h"
#include "platform/AgentSessionWritesQueue.h"
#include "vorlix-agent.h"

namespace vorlix_agent {

using nlohmann::json;
using vorlix::AgentMemoryStore;
using vorlix::AgentMessageMetaStore;
using vorlix::UUID;

namespace {

// As the store's file codes it.
template <class T>
json filed(const T& value, const vorlix::JSONEncoder& encoder) {
  // The encoder's text is parsed again so that the answer holds it as JSON and not as one quoted
  // string.
  return json::parse(*encoder.encode(value));
}

// "[--project ID]" from `at` on: the project or none, else the exit code.
std::expected<std::optional<UUID>, int> projectOption(const Args& args, std::size_t at) {
  // Success holding an empty optional means no project was named; the error side holds an exit
  // code whose message is already out, so callers just return it.
  if (args.size() == at) return std::nullopt;
  // Exactly two words may follow: for `list --project ID`, `at` is 1 and the size must be 3.
  if (args.size() != at + 2 || args[at] != "--project") return std::unexpected(badUsage());
  const std::optional<UUID> project = UUID::fromString(args[at + 1]);
  if (!project) return std::unexpected(failed("not an id: " + std::string(args[at + 1])));
  return project;
}

int memoryCommand(const Args& args) {
  if (args.empty()) return badUsage();
  AgentMemoryStore& store = AgentMemoryStore::shared();
  if (args[0] == "list") {
    const auto project = projectOption(args, 1);
    if (!project) return project.error();
    return printed(filed(store.visibleEntries(*project), vorlix::sharedISO8601Encoder));
  }
  if (args[0] == "remove" && args.size() >= 2) {
    const auto project = projectOption(args, 2);
    if (!project) return project.error();
    return printed({{"removed", store.remove(args[1], *project)}});
  }
  // The entry is decoded before the store is touched, so an unreadable or malformed file changes
  // nothing.
  if (args[0] == "add" && args.size() == 2) {
    const std::optional<std::string> bytes = vorlix::testing::readFile(args[1]);
    if (!bytes) return failed("cannot read " + std::string(args[1]));
    const vorlix::Expected<vorlix::AgentMemoryEntry> entry =
        vorlix::sharedISO8601Decoder.decode<vorlix::AgentMemoryEntry>(*bytes);
    if (!entry) return failed(entry.error().message);
    // The list is copied, extended and set again as a whole; the save is scheduled only after
    // that, so that it finds the new entry.
    std::vector<vorlix::AgentMemoryEntry> entries = store.entries.get();
    entries.push_back(*entry);
    store.entries.set(std::move(entries));
    store.scheduleSave();
    return printed(filed(*entry, vorlix::sharedISO8601Encoder));
  }
  return badUsage();
}

// Ids split at commas, all or nothing: one bad piece gives no list, so `forget` removes none.
std::optional<std::vector<UUID>> idList(std::string_view text) {
  std::vector<UUID> ids;
  // For "A,B" the pieces start at 0 and 2, and start then becomes 4, past the size of 3. The `<=`
  // lets a trailing comma or an empty text yield an empty piece, which has to pass as an id like
  // the others.
  for (std::size_t start = 0; start <= text.size();) {
    // The last piece has no comma after it, so find's npos is cut down to the end of the text.
    const std::size_t comma = std::min(text.find(',', start), text.size());
    const std::optional<UUID> id = UUID::fromString(text.substr(start, comma - start));
    if (!id) return std::nullopt;
    ids.push_back(*id);
    start = comma + 1;
  }
  return ids;
}

int marksCommand(const Args& args) {
  AgentMessageMetaStore& store = AgentMessageMetaStore::shared();
  // Called after an edit, so what is printed is the store with the change in it.
  const auto shown = [&store] { return printed(filed(store.persisted(), vorlix::sharedPrettyISO8601Encoder)); };
  if (args.size() == 1 && args[0] == "show") return shown();
  if (args.size() < 2) return badUsage();
  // In all the forms below the id, or the list of ids, is the last word.
  const std::string_view idText = args.back();
  if (args[0] == "forget" && args.size() == 2) {
    const std::optional<std::vector<UUID>> ids = idList(idText);
    if (!ids) return failed("not a list of ids: " + std::string(idText));
    store.removeMetas(*ids);
    return shown();
  }
  using Edit = void (*)(AgentMessageMetaStore&, const Args&, const UUID&);
  // `words` counts the command's own name: `pin ID` is 2 and `tag TAG ID` is 3, which puts the tag
  // at words[1]. A new edit needs only a row here, as long as its id stays last.
  static const struct {
    std::string_view name;
    std::size_t words;
    Edit edit;
  } edits[] = {
      {"pin", 2, [](AgentMessageMetaStore& marks, const Args&, const UUID& id) { marks.togglePin(id); }},
      {"tag", 3, [](AgentMessageMetaStore& marks, const Args& words, const UUID& id) { marks.addTag(words[1], id); }},
      {"untag", 3,
       [](AgentMessageMetaStore& marks, const Args& words, const UUID& id) { marks.removeTag(words[1], id); }},
  };
  for (const auto& [name, words, edit] : edits) {
    // A known name with the wrong number of words matches no row and ends in the usage error.
    if (args[0] != name || args.size() != words) continue;
    const std::optional<UUID> id = UUID::fromString(idText);
    if (!id) return failed("not an id: " + std::string(idText));
    edit(store, args, *id);
    return shown();
  }
  return badUsage();
}

// The command, then every write it queued.
int withWritesDone(int (*command)(const Args&), const Args& args) {
  // Done before the command, since the command is what first asks for a shared store.
  vorlix::MainThread::adopt();
  const int code = command(args);
  // Waits even when the command failed, then hands back the command's own code.
  vorlix::agentSessionWritesQueue().sync();
  return code;
}

}  // namespace

int memory(const Args& args) { return withWritesDone(memoryCommand, args); }

int marks(const Args& args) { return withWritesDone(marksCommand, args); }

}  // namespace vorlix_agent
