/*
 * Answers one command at a time about split layouts, some on the session's tree and some on saved
 * presets. The answer method handles the built-in list and the applying of a shape itself and
 * hands every other command to presetAnswer, where no value means the command belongs to the
 * caller and an error text means it was recognised but could not be carried out. Preset commands
 * share one Presets object, made when the first of them passes its argument checks and kept until
 * this object goes. The session's tree changes only when a shape was applied.
 */
#include "vorlix-splittree-layouts.h"

#include <exception>
#include <functional>
#include <map>
#include <sstream>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/Defaults.h"
#include "base/UndoManager.h"
#include "base/testing/ManualMainQueue.h"
#include "terminal/splits/SplitLayoutPresetStore.h"
#include "terminal/splits/SplitLayoutShape.h"

namespace {

using vorlix::SplitLayoutShape;
using vorlix::UUID;
using vorlix::testing::NamedTree;
using vorlix::testing::NamedView;
using Project = std::optional<UUID>;

constexpr std::string_view usage = "error usage";
constexpr std::string_view notFound = "error viewNotFound";

std::vector<std::string> wordsOf(const std::string& text) {
  std::vector<std::string> words;
  std::istringstream stream(text);
  for (std::string word; stream >> word;) words.push_back(word);
  return words;
}

// The text after the first `count` words of `text`, without its leading blanks.
std::optional<std::string> after(const std::string& text, std::size_t count) {
  // Each round finds the start of a word and, until `count` words are passed, the blank behind it.
  // With "A {x}" and 1, `at` goes 0, 1, 2 and "{x}" is returned with its inner blanks intact. When
  // the text ends too soon, `at` is npos, the next search finds nothing and the result is none.
  std::size_t at = 0;
  for (std::size_t word = 0; word <= count; ++word) {
    at = text.find_first_not_of(' ', at);
    if (at == std::string::npos) return std::nullopt;
    if (word < count) at = text.find(' ', at);
  }
  return text.substr(at);
}

// A JSON string at the start of `text`, and the text after it.
std::optional<std::pair<std::string, std::string>> leadingString(const std::string& text) {
  if (text.empty() || text[0] != '"') return std::nullopt;
  for (std::size_t at = 1; at < text.size(); ++at) {
    // The character behind a backslash is skipped, so an escaped quote does not end the string.
    // Escapes are decoded by the JSON parser below, which also turns down malformed ones.
    if (text[at] == '\\') {
      ++at;
    } else if (text[at] == '"') {
      const nlohmann::json string = nlohmann::json::parse(text.substr(0, at + 1), nullptr, false);
      if (!string.is_string()) return std::nullopt;
      return std::pair(string.get<std::string>(), text.substr(at + 1));
    }
  }
  return std::nullopt;
}

std::expected<SplitLayoutShape, std::string> shapeFrom(const std::string& text) {
  const nlohmann::json coded = nlohmann::json::parse(text, nullptr, false);
  if (coded.is_discarded()) return std::unexpected("not JSON");
  // Parsing above reports bad JSON without throwing, but the conversion to a shape can throw, and
  // its message becomes the error.
  try {
    return coded.get<SplitLayoutShape>();
  } catch (const std::exception& error) {
    return std::unexpected(error.what());
  }
}

// A UUID, none for "-", or nothing for another word.
std::optional<Project> projectFrom(const std::string& word) {
  // The outer optional says whether the word could be read, the inner one whether it names a
  // project. So "-" gives a present value that holds no UUID.
  if (word == "-") return Project();
  const auto id = UUID::fromString(word);
  if (!id) return std::nullopt;
  return Project(*id);
}

nlohmann::json presetList(const std::vector<vorlix::SplitLayoutPreset>& presets) {
  // Starts as an array so that no presets print as [] and not as null.
  nlohmann::json list = nlohmann::json::array();
  for (const auto& preset : presets) list.push_back(preset);
  return list;
}

}  // namespace

// The store is read when first used, as at a launch, and again after a
// plant; every change is written before its answer.
struct LayoutCommands::Presets {
  Presets() { vorlix::MainQueue::install(queue); }
  ~Presets() {
    // Flushed while the queue is still installed and all members are alive.
    defaults.flush();
    vorlix::MainQueue::install(nullptr);
  }

  void settle() {
    // Queued work runs first, so the flush covers what that work changes in the defaults.
    queue.runUntilIdle();
    defaults.flush();
  }

  vorlix::SplitLayoutPresetStore& loaded() {
    if (!store) store.emplace(defaults);
    return *store;
  }

  // The order of the members matters: the defaults and the undo manager are built on the queue,
  // and the store on the defaults. Destruction runs in reverse, so the store goes first and the
  // queue last.
  vorlix::testing::ManualMainQueue queue;
  vorlix::Defaults defaults{vorlix::Defaults::standardFolder(vorlix::Environment::process()), queue};
  vorlix::UndoManager undo{queue};
  std::optional<vorlix::SplitLayoutPresetStore> store;
};

// Defined here because the unique_ptr can destroy Presets only where that type is complete.
LayoutCommands::LayoutCommands() = default;
LayoutCommands::~LayoutCommands() = default;

LayoutCommands::Presets& LayoutCommands::presets() {
  if (presets_ == nullptr) presets_ = std::make_unique<Presets>();
  return *presets_;
}

std::optional<std::string> LayoutCommands::answer(const std::string& command, const std::string& rest, NamedTree& tree,
                                                  vorlix::testing::NamedViews& views) {
  const std::vector<std::string> words = wordsOf(rest);
  if (command == "builtins") {
    if (!words.empty()) return std::string(usage);
    std::string lines;
    for (const vorlix::BuiltInLayout& layout : vorlix::BuiltInLayout::all()) {
      // The ordered type keeps these keys as listed. The shape is dumped and parsed again to fit
      // into it, with its own keys in the sorted order of the plain json type.
      const nlohmann::ordered_json line = {{"id", layout.id},
                                           {"title", layout.title},
                                           {"symbol", layout.symbol},
                                           {"paneCount", layout.shape.paneCount()},
                                           {"shape", nlohmann::ordered_json::parse(nlohmann::json(layout.shape).dump())}};
      lines += (lines.empty() ? "" : "\n") + line.dump();
    }
    return lines;
  }
  if (command == "apply") {
    // The shape is cut from the raw text, not joined from words, so blanks inside its JSON
    // survive.
    const std::optional<std::string> coded = after(rest, 1);
    if (words.empty() || !coded) return std::string(usage);
    const auto shape = shapeFrom(*coded);
    if (!shape) return "error " + shape.error();
    const std::shared_ptr<NamedView>& focused = views(words[0]);
    if (tree.isEmpty() || tree.root()->contains(*focused) == nullptr) return std::string(notFound);
    // The result has two layers: an empty outer one means the tree stays as it is, an empty inner
    // one that the leaf was not found. The counter rises before use and is never reset, so if one
    // apply makes N1 and N2, the next starts at N3.
    const auto applied = vorlix::applyLayoutShape<NamedView>(
        tree, focused, *shape, [&] { return views("N" + std::to_string(++made_)); });
    if (!applied) return "unchanged";
    if (!*applied) return std::string(notFound);
    tree = **applied;
    return "ok";
  }
  return presetAnswer(command, rest, words);
}

std::optional<std::string> LayoutCommands::presetAnswer(const std::string& command, const std::string& rest,
                                                        const std::vector<std::string>& words) {
  if (command == "preset-plant") {
    Presets& shared = presets();
    // The bytes are stored unparsed. Dropping the store below makes the next loaded() build a new
    // one from them.
    shared.defaults.set(vorlix::SplitLayoutPresetStore::defaultsKey, vorlix::DefaultsValue::Data(rest.begin(), rest.end()));
    shared.settle();
    // The undo steps name the store they change.
    shared.undo.removeAllActions();
    shared.store.reset();
    return "ok";
  }
  if (command == "preset-save") {
    // The name may hold blanks, so this command cannot use the word table below. For "My row" -
    // {...} in quotes as typed, the name is cut off first, then "-" is the project and the rest
    // the shape.
    const auto name = leadingString(rest);
    const std::vector<std::string> more = name ? wordsOf(name->second) : std::vector<std::string>();
    const std::optional<std::string> coded = name ? after(name->second, 1) : std::nullopt;
    const auto project = more.empty() ? std::nullopt : projectFrom(more[0]);
    if (!project || !coded) return std::string(usage);
    const auto shape = shapeFrom(*coded);
    if (!shape) return "error " + shape.error();
    Presets& shared = presets();
    const vorlix::SplitLayoutPreset preset = shared.loaded().savePreset(name->first, *project, *shape);
    shared.settle();
    return nlohmann::json(preset).dump();
  }
  using Run = std::function<std::string(Presets&, const std::vector<std::string>&)>;
  struct Command {
    std::size_t words;
    Run run;
  };
  // The entries dereference their parsed words unchecked and rely on the checks made below before
  // any of them runs.
  static const std::map<std::string, Command, std::less<>> table = {
      {"preset-list", {1, [](Presets& shared, const std::vector<std::string>& words) {
         return presetList(shared.loaded().presets(*projectFrom(words[0]))).dump();
       }}},
      {"preset-delete", {2, [](Presets& shared, const std::vector<std::string>& words) {
         shared.loaded().deletePreset(*UUID::fromString(words[0]), *projectFrom(words[1]));
         return std::string("ok");
       }}},
      {"preset-delete-undoably", {2, [](Presets& shared, const std::vector<std::string>& words) {
         // The number of undo steps before and after shows whether the deletion registered one:
         // from 0 to 1 answers "undo", an unchanged count "no undo".
         const std::size_t steps = shared.undo.undoActionNames().size();
         shared.loaded().deletePresetUndoably(*UUID::fromString(words[0]), *projectFrom(words[1]), shared.undo);
         shared.settle();
         return std::string(shared.undo.undoActionNames().size() > steps ? "undo" : "no undo");
       }}},
      {"undo", {0, [](Presets& shared, const std::vector<std::string>&) {
         shared.undo.undo();
         return std::string("ok");
       }}},
      {"redo", {0, [](Presets& shared, const std::vector<std::string>&) {
         shared.undo.redo();
         return std::string("ok");
       }}},
      {"preset-dump", {0, [](Presets& shared, const std::vector<std::string>&) {
         nlohmann::json buckets = nlohmann::json::object();
         for (const auto& [key, presets] : shared.loaded().presetsByProject.get()) buckets[key] = presetList(presets);
         return buckets.dump();
       }}},
  };
  const auto found = table.find(command);
  // Unknown commands leave before the word count is checked, so the caller can still try its own.
  if (found == table.end()) return std::nullopt;
  if (found->second.words != words.size()) return std::string(usage);
  // The ids and projects are checked before the store is touched.
  const bool idFirst = command.starts_with("preset-delete");
  for (std::size_t index = 0; index < words.size(); ++index) {
    // A preset id must be a UUID, while "-" is accepted only where a project stands.
    const bool valid = idFirst && index == 0 ? UUID::fromString(words[index]).has_value()
                                             : projectFrom(words[index]).has_value();
    if (!valid) return std::string(usage);
  }
  Presets& shared = presets();
  std::string reply = found->second.run(shared, words);
  // Settling comes before the return, so the reply goes out after the flush.
  shared.settle();
  return reply;
}
