// vorlix-agent's store commands: the session store made in the data folder
// of the environment exactly as at launch, on a main queue of its own, then
// asked one thing, or one thing per line in `repl`. The process ends as the
// application quits: every pending write reaches the disk first.

#include <algorithm>
#include <charconv>
#include <iostream>
#include <optional>

#include "agent/store/AgentSessionStore.h"
#include "base/JSONCoder.h"
#include "base/LoopMainQueue.h"
#include "base/MainThread.h"
#include "base/SharedJSONCoders.h"
#include "base/StoreFailureReporter.h"
#include "base/Task.h"
#include "vorlix-agent.h"

namespace vorlix_agent {

using nlohmann::json;
using vorlix::AgentSessionStore;
using vorlix::UUID;

namespace {

// Records with their dates as the store's files write them.
template <class T>
json stored(const T& value) {
  // The date strategy holds while this object lives, so it has to be a named local that is still
  // there when the return expression converts the value.
  const vorlix::DateCodingScope scope(vorlix::DateCodingStrategy::iso8601);
  return json(value);
}

// The ids come in the map's key order, not in the order in which the chats were loaded.
json idsOf(const std::map<UUID, vorlix::AgentSession>& sessions) {
  json ids = json::array();
  for (const auto& [id, _] : sessions) ids.push_back(id.string());
  return ids;
}

// `list`, or `active`/`archived` with an optional "--project ID".
int listed(AgentSessionStore& store, const Args& args) {
  if (args[0] == "list") return args.size() == 1 ? printed(stored(store.metas.get())) : badUsage();
  // Without --project this stays empty and is passed on as such to activeMetas or archivedMetas.
  std::optional<UUID> project;
  if (args.size() == 3 && args[1] == "--project") {
    project = UUID::fromString(args[2]);
    if (!project) return failed("not an id: " + std::string(args[2]));
  } else if (args.size() != 1) {
    return badUsage();
  }
  return printed(stored(args[0] == "active" ? store.activeMetas(project) : store.archivedMetas(project)));
}

// Reads every word after the command as an id. One bad word gives none, but no words at all give
// an empty list, so callers have to check the count themselves.
std::optional<std::vector<UUID>> ids(const Args& args) {
  std::vector<UUID> found;
  for (std::size_t index = 1; index < args.size(); ++index) {
    const std::optional<UUID> id = UUID::fromString(args[index]);
    if (!id) return std::nullopt;
    found.push_back(*id);
  }
  return found;
}

// The edits the application makes of one chat's index entry.
std::optional<AgentSessionStore::MetaEdit> metaEdit(const Args& args) {
  // The title is copied into the edit because edited() passes a temporary Args, which is gone by
  // the time the edit is applied.
  if (args.size() == 2 && args[0] == "--title") {
    return [title = std::string(args[1])](vorlix::AgentSessionMeta& meta) { meta.title = title; };
  }
  if (args.size() != 1) return std::nullopt;
  using Edit = void (*)(vorlix::AgentSessionMeta&);
  // The lambdas capture nothing and so convert to plain function pointers, which lets one static
  // table serve every call. A new flag without a value needs just a line here.
  static const std::pair<std::string_view, Edit> edits[] = {
      {"--archive", [](vorlix::AgentSessionMeta& meta) { meta.archived = true; }},
      {"--unarchive", [](vorlix::AgentSessionMeta& meta) { meta.archived = false; }},
      {"--stick", [](vorlix::AgentSessionMeta& meta) { meta.stuck = true; }},
      {"--unstick", [](vorlix::AgentSessionMeta& meta) { meta.stuck = false; }},
      {"--detach-project", [](vorlix::AgentSessionMeta& meta) { meta.projectId = std::nullopt; }},
  };
  for (const auto& [flag, edit] : edits) {
    if (args[0] == flag) return edit;
  }
  return std::nullopt;
}

// `save FILE [--window ID] [--keep-flags] [--keep-updated]`: the chat's
// index entry as it now stands.
int saved(AgentSessionStore& store, const Args& args) {
  if (args.size() < 2) return badUsage();
  std::optional<UUID> window;
  bool keepFlags = false, keepUpdated = false;
  for (std::size_t index = 2; index < args.size(); ++index) {
    // A --window with nothing after it fails this test, matches no later branch and ends as bad
    // usage.
    if (args[index] == "--window" && index + 1 < args.size()) {
      window = UUID::fromString(args[++index]);
      if (!window) return failed("not an id: " + std::string(args[index]));
    } else if (args[index] == "--keep-flags") {
      keepFlags = true;
    } else if (args[index] == "--keep-updated") {
      keepUpdated = true;
    } else {
      return badUsage();
    }
  }
  // The file is read and decoded after all options are checked, so neither a bad option nor an
  // unreadable chat gets as far as changing the store.
  const std::optional<std::string> bytes = fileText(args[1]);
  if (!bytes) return failed("cannot read " + std::string(args[1]));
  const vorlix::Expected<vorlix::AgentSession> chat = vorlix::sharedISO8601Decoder.decode<vorlix::AgentSession>(*bytes);
  if (!chat) return failed(chat.error().message);
  store.saveSession(*chat, window, keepFlags, keepUpdated);
  return printed(stored(*std::ranges::find(store.metas.get(), chat->meta.id, &vorlix::AgentSessionMeta::id)));
}

// `meta ID EDIT`: the entry after the edit.
int edited(AgentSessionStore& store, const Args& args) {
  // The size is tested before args[1] is read, because "meta" may come with no further words.
  const std::optional<UUID> id = args.size() >= 3 ? UUID::fromString(args[1]) : std::nullopt;
  // The cap keeps the start of the range within args: for "meta" alone it is 1, which is the end,
  // so metaEdit sees no words and gives none.
  const std::optional<AgentSessionStore::MetaEdit> edit =
      metaEdit(Args(args.begin() + std::min<std::size_t>(2, args.size()), args.end()));
  if (!id || !edit) return badUsage();
  store.updateMeta(*id, *edit);
  const auto& list = store.metas.get();
  // The entry is looked up after the update, and this lookup is what reports an unknown id.
  const auto entry = std::ranges::find(list, *id, &vorlix::AgentSessionMeta::id);
  return entry != list.end() ? printed(stored(*entry)) : failed("no such chat: " + std::string(args[1]));
}

struct SearchRequest {
  std::string query;
  AgentSessionStore::SearchScope scope = AgentSessionStore::SearchScope::all();
  int limit = 80;
  bool includeArchived = false;
};

// The request is taken by value so that the coroutine owns it across the co_await. The store,
// reply and loop are references and have to outlive the task; searched() sees to that by staying
// in run() until stop() is called.
vorlix::Task<void> searchThenStop(AgentSessionStore& store, SearchRequest request, json& reply,
                                  vorlix::LoopMainQueue& loop) {
  const AgentSessionStore::SearchResults results =
      co_await store.search(request.query, request.scope, request.limit, request.includeArchived);
  json hits = json::array();
  for (const vorlix::AgentSessionMeta& meta : results.hits) hits.push_back(meta.id.string());
  reply = {{"hits", hits},
           {"truncated", results.truncated},
           {"decodeFailures", results.decodeFailures},
           {"includedArchived", results.includedArchived}};
  // Stopping comes last because it lets run() return in searched(), which then prints the reply;
  // it has to be filled by then.
  loop.stop();
}

// `search QUERY [--project ID | --no-project | --all] [--limit N]
// [--archived]`: the ids of the hits in their order, run to the end on the
// process's main loop.
int searched(AgentSessionStore& store, const Args& args) {
  if (args.size() < 2) return badUsage();
  SearchRequest request{std::string(args[1])};
  bool scoped = false;
  for (std::size_t index = 2; index < args.size(); ++index) {
    const std::string_view option = args[index];
    const bool scopeOption = option == "--project" || option == "--no-project" || option == "--all";
    // exchange hands back the old value, so the first scope option passes and sets the flag, and a
    // second is refused, even the same one again.
    if (scopeOption && std::exchange(scoped, true)) return badUsage();
    if (option == "--project" && index + 1 < args.size()) {
      const std::optional<UUID> project = UUID::fromString(args[++index]);
      if (!project) return failed("not an id: " + std::string(args[index]));
      request.scope = AgentSessionStore::SearchScope::project(project);
    } else if (option == "--no-project") {
      request.scope = AgentSessionStore::SearchScope::project(std::nullopt);
    } else if (option == "--limit" && index + 1 < args.size()) {
      const std::string_view text = args[++index];
      // Parses straight into the request, so the default of 80 stands unless --limit is given. The
      // whole word has to be the number: "20" passes, "20x" is refused.
      const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), request.limit);
      if (error != std::errc() || end != text.data() + text.size()) return failed("not a limit: " + std::string(text));
    } else if (option == "--archived") {
      request.includeArchived = true;
    } else if (option != "--all") {
      // Unknown options end here, and so do --project and --limit as the last word. --all is let
      // through without a branch of its own because the request already starts with that scope.
      return badUsage();
    }
  }
  // The shared queue is reached through its base type, but the search needs the loop's run() and
  // stop(), hence the cast. store() installs mainLoop() here before any command runs.
  auto* const loop = dynamic_cast<vorlix::LoopMainQueue*>(&vorlix::MainQueue::shared());
  if (loop == nullptr) return failed("no main loop");
  json reply;
  (void)vorlix::spawn(searchThenStop(store, std::move(request), reply, *loop), vorlix::TaskContext(*loop));
  loop->run();
  return printed(reply);
}

// Declared ahead because repl() and command() call each other.
int command(AgentSessionStore& store, const Args& args);

// One queue for the whole process, made on first use, so that store(), settle() and the failure
// reporter all work on the same loop.
vorlix::LoopMainQueue& mainLoop() {
  static vorlix::LoopMainQueue queue;
  return queue;
}

// Every pending write on disk, then what the writes handed back to the
// main thread run: a failed write's keys, failure notices.
void settle(AgentSessionStore& store) {
  // The order matters: the writes are started, then waited for, and only then is the stop posted,
  // so that it queues behind whatever the writes posted. Posted earlier, it could end the loop
  // before their notices are printed.
  store.flushPendingWrites();
  store.waitForPendingWrites();
  mainLoop().post([] { mainLoop().stop(); });
  mainLoop().run();
}

// One JSON array of strings a line, each run as a command of its own, with
// one reply line each.
int repl(AgentSessionStore& store) {
  for (std::string line; std::getline(std::cin, line);) {
    std::vector<std::string> words;
    // Covers both text that is not JSON and JSON that is not a list of strings; the line is
    // reported and the loop goes on with the next.
    try {
      words = json::parse(line).get<std::vector<std::string>>();
    } catch (const std::exception&) {
      failed("not a list of strings: " + line);
      continue;
    }
    // command() reads args[0] unchecked, so an empty list has to stop here. A nested repl is
    // refused because it would read on from the same standard input.
    if (words.empty() || words[0] == "repl") {
      failed("no command");
    } else if (const Args args(words.begin(), words.end()); command(store, args) == 2) {
      failed("bad usage");
    }
    // Flushed after each command, so a process that drives this one through pipes can read the
    // reply before it sends its next line.
    std::cout.flush();
  }
  // The result is 0 whatever the single commands returned; their failures show only in what they
  // reported.
  return 0;
}

int command(AgentSessionStore& store, const Args& args) {
  if (args[0] == "list" || args[0] == "active" || args[0] == "archived") return listed(store, args);
  // The prefix takes in settings-update as well, so a new command starting with "settings" lands
  // in settings() without a change here.
  if (args[0].starts_with("settings") || args[0] == "owned") return settings(store, args);
  if (args[0].starts_with("rule-")) return rules(store, args);
  if (args[0] == "save") return saved(store, args);
  if (args[0] == "meta") return edited(store, args);
  if (args[0] == "search") return searched(store, args);
  if (args[0] == "create" || args[0] == "fork" || args[0] == "rename" || args[0] == "delete" ||
      args[0] == "import") {
    return chats(store, args);
  }
  if (args[0] == "repl") return args.size() == 1 ? repl(store) : badUsage();
  if (args[0] == "flush" && args.size() == 1) {
    settle(store);
    return printed({{"flushed", true}});
  }
  // Every command left takes ids alone, so the words are parsed once for all of them. An unknown
  // command is bad usage either here or at the end.
  const std::optional<std::vector<UUID>> named = ids(args);
  if (!named) return badUsage();
  if (args[0] == "load" && named->size() == 1) {
    const auto loaded = store.loadSession(named->front());
    return loaded ? printed(stored(*loaded)) : failed(loaded.error().message);
  }
  if (args[0] == "cache-demo" && !named->empty()) {
    // Load results are dropped on purpose, as the reply is what the session cache holds
    // afterwards; an id that fails to load does not end the command.
    for (const UUID& id : *named) (void)store.loadSession(id);
    return printed(idsOf(store.sessionCache));
  }
  return badUsage();
}

// An update's or a deletion's notice line.
template <class Notice>
void printedNotice(std::string_view kind, const Notice& notice) {
  printed({{"notice", kind},
           {"sessionId", notice.sessionId.string()},
           {"sourceWindowId", notice.sourceWindowId ? json(notice.sourceWindowId->string()) : json(nullptr)}});
}

// The caller has to keep the returned connections; store() holds them until after settle(), so
// changes made while the command runs are reported.
std::vector<vorlix::Connection> printedNotices(AgentSessionStore& store) {
  std::vector<vorlix::Connection> connections;
  connections.push_back(store.sessionDidUpdate.connect(
      [](const AgentSessionStore::SessionUpdate& update) { printedNotice("update", update); }));
  connections.push_back(store.sessionDidDelete.connect(
      [](const AgentSessionStore::SessionDeletion& deletion) { printedNotice("delete", deletion); }));
  connections.push_back(store.sessionMetaDidChange.connect([](const AgentSessionStore::MetaChange& change) {
    printed({{"notice", "meta"}, {"before", stored(change.before)}, {"after", stored(change.after)}});
  }));
  return connections;
}

// A store failure as a line {"notice": "failure", "store", "operation"},
// printed on the main thread when it next settles.
void printFailures() {
  vorlix::installStoreFailureReporter([](std::string_view label, std::string_view operation, std::string_view) {
    // The label and operation arrive as views, so they are copied into the posted task, which runs
    // later, when the loop next turns.
    mainLoop().post([label = std::string(label), operation = std::string(operation)] {
      printed({{"notice", "failure"}, {"store", label}, {"operation", operation}});
    });
  });
}

}  // namespace

int store(const Args& given) {
  // A copy, because the leading options are erased one after the other until the command stands
  // first.
  Args args = given;
  vorlix::MainThread::adopt();
  if (args.size() >= 2 && args[0] == "--now") {
    const std::optional<vorlix::Date> now = vorlix::Date::parseIso8601(args[1]);
    if (!now) return badUsage();
    // The fixed clock has to be handed over before AgentSessionStore::shared() is called further
    // down.
    AgentSessionStore::prepareShared(vorlix::Environment::process(), [now = *now] { return now; });
    args.erase(args.begin(), args.begin() + 2);
  }
  // Looked for after --now has been removed, so the order is fixed: "--now DATE --notices store
  // list" works, while with --notices first the next word is --now, not store, and it is bad
  // usage.
  const bool notices = !args.empty() && args[0] == "--notices";
  if (notices) args.erase(args.begin());
  // Asking for two words guarantees that one is left after "store" is erased, which command()
  // relies on when it reads args[0].
  if (args.size() < 2 || args[0] != "store") return badUsage();
  args.erase(args.begin());
  vorlix::MainQueue::install(&mainLoop());
  // Installed before the store is first asked for, so that failures while it is being made are
  // reported too.
  if (notices) printFailures();
  AgentSessionStore& store = AgentSessionStore::shared();
  const std::vector<vorlix::Connection> connections =
      notices ? printedNotices(store) : std::vector<vorlix::Connection>{};
  // The code is kept before settling, so the exit status is the command's own, while late notices
  // and failures can still be printed by settle().
  const int code = command(store, args);
  settle(store);
  return code;
}

}  // namespace vorlix_agent
