// vorlix-sidebar recent | collapse: the sidebars' remembered state over the
// user defaults, one command a line on standard input, one answer line each.
// Each line is one turn of the main queue, as an event is, so every change
// is written before its answer and a later process sees it.
//
// recent (the recent folders; the tool is the application, with its undo manager):
//   visit PATH [PROJECT]   PATH a JSON string or null, PROJECT a UUID: "ok"
//   unlink PROJECT | clear | undo | redo: "ok"
//   list                   [{"id", "path", "lastVisited", "projectId", "displayName"}]
//   stored                 the stored value as JSON (null when none; text when not JSON)
//   plant TEXT             the rest of the line becomes the stored bytes: "ok"
// collapse (the folded sections; SCOPE a UUID in any case, or "global"):
//   set SCOPE SECTION true|false | setexpanded SCOPE SECTION true|false: "ok"
//   get SCOPE SECTION DEFAULT | expanded SCOPE SECTION DEFAULT: "true" or "false"
//   state                  the map as a JSON object
//   plant TEXT             the rest of the line, a defaults value in the file's
//                          JSON form, becomes the stored value: "ok"
//
// The stores load on the first command other than plant. A line it cannot
// read is answered "error <what>".

#include "vorlix-sidebar.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "base/Defaults.h"
#include "base/LoopMainQueue.h"
#include "base/UndoManager.h"
#include "bridge/testing/RecordedAppDelegate.h"
#include "terminal/sidebar/RecentFoldersStore.h"
#include "terminal/sidebar/SidebarCollapseStore.h"

namespace {

using vorlix::DefaultsValue;
using vorlix::UUID;

// A line split into its first word and the rest, the rest read word by word.
class Line {
 public:
  explicit Line(std::string_view text) : rest_(text) { command = word(); }

  std::string_view word() {
    skipBlanks();
    const std::size_t end = rest_.find(' ');
    const std::string_view taken = rest_.substr(0, end);
    rest_.remove_prefix(end == std::string_view::npos ? rest_.size() : end);
    return taken;
  }
  // A JSON string with its quotes, or a bare word.
  std::string_view jsonWord() {
    skipBlanks();
    if (!rest_.starts_with('"')) return word();
    std::size_t end = 1;
    while (end < rest_.size() && rest_[end] != '"') end += rest_[end] == '\\' ? 2 : 1;
    const std::string_view taken = rest_.substr(0, std::min(end + 1, rest_.size()));
    rest_.remove_prefix(taken.size());
    return taken;
  }
  // After the single blank that ends the command.
  std::string_view remainder() const { return rest_.starts_with(' ') ? rest_.substr(1) : rest_; }
  bool done() {
    skipBlanks();
    return rest_.empty();
  }

  std::string_view command;

 private:
  void skipBlanks() {
    while (rest_.starts_with(' ')) rest_.remove_prefix(1);
  }

  std::string_view rest_;
};

std::optional<bool> booleanWord(std::string_view word) {
  if (word == "true") return true;
  if (word == "false") return false;
  return std::nullopt;
}

// The user defaults of the environment's folders, written after every line.
class StoreSession {
 public:
  StoreSession() : defaults(vorlix::Defaults::standardFolder(vorlix::Environment::process()), queue) {
    vorlix::MainQueue::install(queue);
  }

  int run(const std::function<std::string(Line&)>& answer) {
    std::string text;
    while (std::getline(std::cin, text)) {
      Line line(text);
      if (line.command.empty()) continue;
      const std::string reply = answer(line);
      queue.post([this] { queue.stop(); });
      queue.run();
      defaults.flush();
      std::printf("%s\n", reply.c_str());
      std::fflush(stdout);
    }
    return 0;
  }

  vorlix::LoopMainQueue queue;
  vorlix::Defaults defaults;
};

nlohmann::json optionalUUID(const std::optional<UUID>& id) {
  return id ? nlohmann::json(id->string()) : nlohmann::json(nullptr);
}

class RecentSession {
 public:
  std::string answer(Line& line) {
    const std::string_view command = line.command;
    if (command == "plant") {
      const std::string_view text = line.remainder();
      session_.defaults.set(vorlix::RecentFoldersStore::defaultsKey, DefaultsValue::Data(text.begin(), text.end()));
      return "ok";
    }
    vorlix::RecentFoldersStore& store = this->store();
    if (command == "visit") return visit(line, store);
    if (command == "unlink") {
      const std::optional<UUID> project = UUID::fromString(line.word());
      if (!project || !line.done()) return "error bad project";
      store.unlinkProject(*project);
      return "ok";
    }
    if (!line.done()) return "error bad command";
    vorlix::UndoManager& undo = application_.undoManager();
    if (command == "clear") store.clear();
    else if (command == "undo" && undo.canUndo()) undo.undo();
    else if (command == "redo" && undo.canRedo()) undo.redo();
    else if (command == "list") return list(store);
    else if (command == "stored") return stored();
    else if (command != "undo" && command != "redo") return "error bad command";
    return "ok";
  }

  int run() {
    return session_.run([this](Line& line) { return answer(line); });
  }

 private:
  vorlix::RecentFoldersStore& store() {
    if (!store_) store_.emplace(session_.defaults);
    return *store_;
  }

  static std::string visit(Line& line, vorlix::RecentFoldersStore& store) {
    const nlohmann::json path = nlohmann::json::parse(line.jsonWord(), nullptr, false);
    if (!path.is_string() && !path.is_null()) return "error bad path";
    std::optional<UUID> project;
    if (!line.done()) {
      project = UUID::fromString(line.word());
      if (!project || !line.done()) return "error bad project";
    }
    store.recordVisit(path.is_string() ? std::optional(path.get<std::string>()) : std::nullopt, project);
    return "ok";
  }

  static std::string list(const vorlix::RecentFoldersStore& store) {
    nlohmann::ordered_json folders = nlohmann::ordered_json::array();
    for (const vorlix::RecentFolder& folder : store.folders.get()) {
      folders.push_back({{"id", folder.id.string()},
                         {"path", folder.path},
                         {"lastVisited", folder.lastVisited.secondsSinceReferenceDate()},
                         {"projectId", optionalUUID(folder.projectId)},
                         {"displayName", folder.displayName()}});
    }
    return folders.dump();
  }

  std::string stored() const {
    const auto bytes = session_.defaults.dataValue(vorlix::RecentFoldersStore::defaultsKey);
    if (!bytes) return "null";
    const std::string text(bytes->begin(), bytes->end());
    const nlohmann::json value = nlohmann::json::parse(text, nullptr, false);
    return value.is_discarded() ? nlohmann::json(text).dump() : value.dump();
  }

  StoreSession session_;
  vorlix::testing::RecordedAppDelegate application_;
  std::optional<vorlix::RecentFoldersStore> store_;
};

class CollapseSession {
 public:
  std::string answer(Line& line) {
    const std::string_view command = line.command;
    if (command == "plant") {
      const std::optional<DefaultsValue> value = vorlix::parseDefaultsValue(line.remainder());
      if (!value) return "error bad value";
      session_.defaults.set(vorlix::SidebarCollapseStore::defaultsKey, *value);
      return "ok";
    }
    vorlix::SidebarCollapseStore& store = this->store();
    if (command == "state") return line.done() ? nlohmann::json(store.state.get()).dump() : "error bad command";
    const std::string_view scope_word = line.word();
    std::optional<UUID> scope;
    if (scope_word != "global") {
      scope = UUID::fromString(scope_word);
      if (!scope) return "error bad scope";
    }
    const std::string section(line.word());
    const std::optional<bool> flag = booleanWord(line.word());
    if (section.empty() || !flag || !line.done()) return "error bad command";
    if (command == "set") store.setCollapsed(*flag, scope, section);
    else if (command == "setexpanded") store.expandedBinding(scope, section, true).set(*flag);
    else if (command == "get") return store.isCollapsed(scope, section, *flag) ? "true" : "false";
    else if (command == "expanded") return store.expandedBinding(scope, section, *flag).get() ? "true" : "false";
    else return "error bad command";
    return "ok";
  }

  int run() {
    return session_.run([this](Line& line) { return answer(line); });
  }

 private:
  vorlix::SidebarCollapseStore& store() {
    if (!store_) store_.emplace(session_.defaults);
    return *store_;
  }

  StoreSession session_;
  std::optional<vorlix::SidebarCollapseStore> store_;
};

}  // namespace

int recentFolders() { return RecentSession().run(); }

int sectionCollapse() { return CollapseSession().run(); }
