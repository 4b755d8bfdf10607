/*
 * Runs a script of window and tab-group operations against close coordinators and prints, after
 * each line, which closes were decided and whether for the tab or the whole window.
 * closeCoordinator passes each line's words to one CloseProbe, which keeps windows, groups and
 * controllers by their script names. A request hands its coordinator a callback that appends to a
 * shared list, and takeDecisions empties that list into the printed line. The coordinators run on
 * a virtual queue, so time passes only when the script advances it. The first refused line ends
 * the run.
 */
#include "vorlix-probe-close.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <ranges>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "base/MainThread.h"
#include "base/TabGroup.h"
#include "base/TabGroupCloseCoordinator.h"
#include "base/testing/ManualMainQueue.h"
#include "base/testing/TabGroupCloseCoordinatorOwner.h"
#include "vorlix-probe-undo.h"

namespace vorlix::probe {

namespace {

using testing::ManualMainQueue;
using testing::TabGroupCloseCoordinatorOwner;
using CloseScope = TabGroupCloseCoordinator::CloseScope;

// Window names are never freed: destroying a controller leaves its window in place and in its
// group, so later lines can still move it but no longer request its close.
class CloseProbe {
 public:
  // Nothing when the line was carried out, else why it was refused.
  std::optional<std::string> perform(const std::vector<std::string>& words) {
    // Needs at least one word. The word count is part of each match below, so a known verb with
    // the wrong number of operands is reported as an unknown operation.
    const std::string& verb = words[0];
    if (verb == "group" && words.size() >= 3) return makeGroup(words[1], {words.begin() + 2, words.end()});
    if (verb == "solo" && words.size() == 2) return addWindow(words[1]);
    if (verb == "move" && words.size() == 3) return move(words[1], words[2]);
    if (verb == "request" && words.size() == 2) return request(words[1]);
    if (verb == "destroy" && words.size() == 2) {
      if (controllers_.erase(words[1]) == 0) return "no controller of " + words[1];
      return std::nullopt;
    }
    if (verb == "advance" && words.size() == 2) {
      const auto duration = parseSeconds(words[1]);
      if (!duration) return "not seconds";
      queue_.advance(*duration);
      return std::nullopt;
    }
    return "unknown operation";
  }

  // "decided:" and what was decided since the last call.
  std::string takeDecisions() {
    // Callbacks append in the order they run; sorting by name, then scope, makes the output
    // independent of that order.
    std::ranges::sort(decided_);
    std::string line = "decided:";
    // The exchange leaves the list empty, so each decision is printed once, after the line during
    // which it was made.
    for (const auto& [window, scope] : std::exchange(decided_, {})) {
      line += fmt::format(" {}={}", window, scope == CloseScope::tab ? "tab" : "window");
    }
    return line;
  }

 private:
  std::optional<std::string> addWindow(const std::string& name) {
    if (windows_.contains(name)) return "there is a window " + name;
    // Ids count up from 1. They stay unique because entries are never removed from windows_: the
    // third window gets 3 even if an earlier controller was destroyed.
    const WindowId window{windows_.size() + 1};
    windows_.emplace(name, window);
    controllers_.emplace(name, std::make_unique<TabGroupCloseCoordinatorOwner>(window, queue_));
    return std::nullopt;
  }

  std::optional<std::string> makeGroup(const std::string& name, const std::vector<std::string>& members) {
    if (groups_.contains(name)) return "there is a group " + name;
    for (const std::string& member : members) {
      if (const auto refused = addWindow(member)) return refused;
    }
    // perform requires a member name, so front() exists. The group starts with that window, and
    // each later one goes after the current last tab, which keeps the script's order.
    auto group = std::make_unique<TabGroup>(windows_.at(members.front()));
    for (const std::string& member : members | std::views::drop(1)) {
      group->add(windows_.at(member), TabOrdering::above, group->windows().back());
    }
    groups_.emplace(name, std::move(group));
    return std::nullopt;
  }

  std::optional<std::string> move(const std::string& name, const std::string& group_name) {
    const auto window = windows_.find(name);
    if (window == windows_.end()) return "no window " + name;
    const auto group = groups_.find(group_name);
    if (group == groups_.end()) return "no group " + group_name;
    // Leaving comes first, so the emptiness test below also covers a window moved into the group
    // where it was the only tab.
    if (TabGroup* old = TabGroup::of(window->second)) old->remove(window->second);
    if (group->second->windows().empty()) {
      // An emptied group has no last tab to add after, so a new one is built around the window.
      // After "group G A", "group H B" and "move A H", G is empty, and "move B G" takes this
      // branch.
      group->second = std::make_unique<TabGroup>(window->second);
    } else {
      group->second->add(window->second, TabOrdering::above, group->second->windows().back());
    }
    return std::nullopt;
  }

  std::optional<std::string> request(const std::string& name) {
    const auto controller = controllers_.find(name);
    if (controller == controllers_.end()) return "no controller of " + name;
    // The callback holds its own copy of the name because it may run on a later line, when time
    // advances. The lookup of the window cannot fail: each controller was added together with its
    // window.
    controller->second->tabGroupCloseCoordinator().requestClose(
        windows_.at(name), [this, name](CloseScope scope) { decided_.emplace_back(name, scope); });
    return std::nullopt;
  }

  // Declared in this order so that the controllers go first: what their
  // coordinators decide as they go is still recorded, on a queue that lives.
  ManualMainQueue queue_;
  std::vector<std::pair<std::string, CloseScope>> decided_;
  std::map<std::string, WindowId> windows_;
  std::map<std::string, std::unique_ptr<TabGroup>> groups_;
  std::map<std::string, std::unique_ptr<TabGroupCloseCoordinatorOwner>> controllers_;
};

}  // namespace

// The thread is adopted before the probe and its queue exist. A line that decides nothing still
// prints "decided:", so output lines match script lines one to one.
int closeCoordinator(Arguments arguments) {
  MainThread::adopt();
  CloseProbe probe;
  for (const ScriptLine& line : scriptLines(arguments[0])) {
    if (const std::optional<std::string> refused = probe.perform(line.words)) return badLine(line, *refused);
    std::puts(probe.takeDecisions().c_str());
  }
  return 0;
}

}  // namespace vorlix::probe
