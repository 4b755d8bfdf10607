// undo SCRIPT: one operation a line on a fresh expiring undo manager:
//   register TARGET NAME VALUE      a plain step; undoing it calls TARGET:VALUE
//   expiring TARGET SECONDS NAME    an expiring step; undoing it calls TARGET:undo while TARGET lives
//   swap TARGET NAME OLD NEW        a reversible change; undoing applies OLD and registers the reverse
//   begin | end | turn | undo | redo | disable | enable | remove-all
//   remove-target TARGET | release TARGET | advance SECONDS
// After each: "undo=<names> redo=<names> calls=<calls>", names top first.
// Undo, redo and advance end the current turn first, as a new event would.

#include <chrono>
#include <cstdio>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "base/AppUndo.h"
#include "base/ExpiringUndoManager.h"
#include "base/MainThread.h"
#include "base/testing/ManualMainQueue.h"
#include "vorlix-probe-undo.h"

namespace vorlix::probe {

namespace {

using testing::ManualMainQueue;

struct Named {
  std::string name;
};

// Targets by name. A released target's object goes, but its identity stays
// its own: the objects live in storage that is never reused.
class Targets {
 public:
  std::shared_ptr<Named> object(const std::string& name) {
    Entry& entry = entryFor(name);
    return entry.held ? entry.held : entry.watched.lock();
  }
  const void* identity(const std::string& name) { return entryFor(name).identity; }
  void release(const std::string& name) { entryFor(name).held.reset(); }

 private:
  struct Entry {
    std::shared_ptr<Named> held;
    std::weak_ptr<Named> watched;
    const void* identity;
  };

  Entry& entryFor(const std::string& name) {
    if (const auto found = entries_.find(name); found != entries_.end()) return found->second;
    Named& storage = storage_.emplace_back(Named{name});
    // The control block is the object's life; the storage outlives it.
    const std::shared_ptr<Named> object(std::make_shared<char>(), &storage);
    return entries_.emplace(name, Entry{object, object, &storage}).first->second;
  }

  std::deque<Named> storage_;
  std::map<std::string, Entry> entries_;
};

struct UndoProbe {
  ManualMainQueue queue;
  ExpiringUndoManager manager{queue};
  Targets targets;
  std::vector<std::string> calls;

  std::function<void()> recording(std::string call) {
    return [this, call = std::move(call)] { calls.push_back(call); };
  }

  // The operation's outcome: nothing for a line that was carried out.
  std::optional<std::string_view> perform(const std::vector<std::string>& words) {
    const std::string& operation = words[0];
    if (operation == "register" && words.size() == 4) {
      manager.registerUndo(targets.object(words[1]), recording(fmt::format("{}:{}", words[1], words[3])));
      manager.setActionName(words[2]);
    } else if (operation == "expiring" && words.size() == 4) {
      const auto duration = parseSeconds(words[2], true);
      if (!duration) return "not seconds";
      const std::shared_ptr<Named> target = targets.object(words[1]);
      if (!target) return "the target was released";
      manager.registerExpiringUndo(target, *duration, [this](Named& object) { calls.push_back(object.name + ":undo"); });
      manager.setActionName(words[3]);
    } else if (operation == "swap" && words.size() == 5) {
      std::shared_ptr<Named> target = targets.object(words[1]);
      if (!target) return "the target was released";
      AppUndo::registerChange(manager, std::move(target), words[2], words[3], words[4],
                              [this](std::shared_ptr<Named>& object, const std::string& value) {
                                calls.push_back(fmt::format("{}:{}", object->name, value));
                              });
    } else if (words.size() == 2) {
      return performOnTarget(operation, words[1]);
    } else if (words.size() == 1) {
      return performPlain(operation);
    } else {
      return "unknown operation";
    }
    return std::nullopt;
  }

  std::optional<std::string_view> performOnTarget(const std::string& operation, const std::string& operand) {
    if (operation == "remove-target") {
      manager.removeAllActions(targets.identity(operand));
    } else if (operation == "release") {
      targets.release(operand);
    } else if (operation == "advance") {
      const auto duration = parseSeconds(operand);
      if (!duration) return "not seconds";
      queue.advance(*duration);
    } else {
      return "unknown operation";
    }
    return std::nullopt;
  }

  std::optional<std::string_view> performPlain(const std::string& operation) {
    static const std::map<std::string, void (UndoProbe::*)(), std::less<>> plain = {
        {"begin", &UndoProbe::begin}, {"end", &UndoProbe::end},         {"turn", &UndoProbe::turn},
        {"undo", &UndoProbe::undo},   {"redo", &UndoProbe::redo},       {"disable", &UndoProbe::disable},
        {"enable", &UndoProbe::enable}, {"remove-all", &UndoProbe::removeAll},
    };
    const auto found = plain.find(operation);
    if (found == plain.end()) return "unknown operation";
    (this->*found->second)();
    return std::nullopt;
  }

  void begin() { manager.beginUndoGrouping(); }
  void end() { manager.endUndoGrouping(); }
  void turn() { queue.runUntilIdle(); }
  void undo() {
    turn();
    manager.undo();
  }
  void redo() {
    turn();
    manager.redo();
  }
  void disable() { manager.disableUndoRegistration(); }
  void enable() { manager.enableUndoRegistration(); }
  void removeAll() { manager.removeAllActions(); }

  std::string state() const {
    return fmt::format("undo={} redo={} calls={}", fmt::join(manager.undoActionNames(), ","),
                       fmt::join(manager.redoActionNames(), ","), fmt::join(calls, ","));
  }
};

}  // namespace

int undoScript(std::span<char* const> arguments) {
  MainThread::adopt();
  UndoProbe probe;
  for (const ScriptLine& line : scriptLines(arguments[0])) {
    probe.calls.clear();
    if (const std::optional<std::string_view> problem = probe.perform(line.words)) return badLine(line, *problem);
    std::puts(probe.state().c_str());
  }
  return 0;
}

}  // namespace vorlix::probe
