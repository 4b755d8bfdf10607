// vorlix-sidebar's tab row: its badges, the spinner's delay, the statistics
// line and what the row says of its tab.

#include <cstdio>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/UUID.h"
#include "terminal/sidebar/TabBadgesModel.h"
#include "terminal/sidebar/TabSpinnerDelay.h"
#include "terminal/sidebar/TabStatsLineContent.h"
#include "terminal/sidebar/TerminalSidebarTabRowModel.h"
#include "vorlix-sidebar.h"

namespace {

using nlohmann::json;
using vorlix::AgentActivityState;

// Used by the commands that take an object; spinner parses its own argument, since that is a bare
// number or null.
json requestObject(std::string_view text) {
  json value = json::parse(text);
  if (!value.is_object()) throw std::invalid_argument("the request is a JSON object");
  return value;
}

// A missing key or null is none.
template <class T>
std::optional<T> optionalAt(const json& object, const char* key) {
  const auto found = object.find(key);
  if (found == object.end() || found->is_null()) return std::nullopt;
  // A value that can't be converted to T throws, so it isn't taken for none: "failedExitCode": "1"
  // is an error, while null and a missing key give nullopt.
  return found->get<T>();
}

std::optional<vorlix::UUID> optionalUuid(const json& object, const char* key) {
  // The text is read first, so a number fails in optionalAt with the JSON library's message; the
  // message below is for strings that aren't UUIDs.
  const auto text = optionalAt<std::string>(object, key);
  if (!text) return std::nullopt;
  const auto id = vorlix::UUID::fromString(*text);
  if (!id) throw std::invalid_argument(std::string(key) + " is a UUID or null");
  return id;
}

// Names are compared with agentActivityName, the function that also writes the "agent:" badge, so
// the word a request uses is the word its answer shows. A new state has to be added to this list
// before a request can name it.
AgentActivityState agentStateNamed(const std::string& name) {
  for (const AgentActivityState state : {AgentActivityState::idle, AgentActivityState::working,
                                         AgentActivityState::waitingInput, AgentActivityState::error}) {
    if (vorlix::agentActivityName(state) == name) return state;
  }
  throw std::invalid_argument("agentState is \"idle\", \"working\", \"waiting\" or \"error\"");
}

json badges(std::string_view text) {
  const json request = requestObject(text);
  // A missing summary acts as an empty one, an idle agent with nothing else set. A null summary is
  // an error, because value() throws on anything but an object.
  const json summary = request.value("summary", json::object());
  vorlix::TabBadgesModel model;
  model.summary.agentState = agentStateNamed(summary.value("agentState", "idle"));
  model.summary.agentReason = optionalAt<std::string>(summary, "agentReason");
  // The model holds a start date, not a length of time, so the seconds are taken off the present:
  // 90 means started a minute and a half ago. Without runningFor the date stays unset.
  if (const auto running = optionalAt<double>(summary, "runningFor")) {
    model.summary.runningSince = vorlix::Date::fromSecondsSince1970(vorlix::Date::now().secondsSince1970() - *running);
  }
  model.summary.hasUnreadOutput = summary.value("hasUnreadOutput", false);
  model.summary.isDirty = summary.value("isDirty", false);
  model.summary.failedExitCode = optionalAt<std::int32_t>(summary, "failedExitCode");
  model.spinnerEligible = request.value("eligible", false);
  json names = json::array();
  // Names keep the order in which the model gives its badges, so the answer shows that order too.
  for (const vorlix::TabBadge badge : model.badges()) {
    switch (badge) {
      case vorlix::TabBadge::unread: names.push_back("unread"); break;
      case vorlix::TabBadge::attention: names.push_back("attention"); break;
      case vorlix::TabBadge::agent:
        // The state is added because the badge alone doesn't tell it: a working agent reads
        // "agent:working".
        names.push_back("agent:" + std::string(vorlix::agentActivityName(model.summary.agentState)));
        break;
      case vorlix::TabBadge::spinner: names.push_back("spinner"); break;
      // Reading the code needs failedExitCode to be set, so this depends on the model giving the
      // badge just when there is one. A code of 127 reads "exit:127".
      case vorlix::TabBadge::exitCode: names.push_back("exit:" + std::to_string(*model.summary.failedExitCode)); break;
    }
  }
  return json{{"badges", names}, {"tooltip", model.tooltip()}};
}

// The argument is a whole JSON value by itself, and null stands for no running time, which
// decide() gets as nullopt and not as 0 seconds.
json spinner(std::string_view text) {
  const json value = json::parse(text);
  if (!value.is_null() && !value.is_number()) throw std::invalid_argument("SECONDS is a number or null");
  const auto decision = vorlix::TabSpinnerDelay::decide(value.is_null() ? std::nullopt : std::optional(value.get<double>()));
  // timerIn starts as null so that the key is in the answer even when decide() sets no timer.
  json answer = {{"eligible", decision.eligible}, {"timerIn", nullptr}};
  if (decision.timerIn) answer["timerIn"] = *decision.timerIn;
  return answer;
}

// Writes an optional text as a string or null. The function of the same name in the tab list's
// commands reads one from a request; both are local to their file, so they don't clash.
json optionalText(const std::optional<std::string>& text) { return text ? json(*text) : json(nullptr); }

json stats(std::string_view text) {
  const json request = requestObject(text);
  // The pid's value isn't used, just whether there is one: any number, 0 included, counts as a
  // command in the foreground, and null or a missing key doesn't. A missing rss or cpu is passed
  // as 0.
  const auto content = vorlix::TabStatsLineContent::make(
      request.value("rss", std::uint64_t{0}), request.value("cpu", 0.0), optionalAt<double>(request, "lastDuration"),
      optionalAt<std::int32_t>(request, "foregroundPid").has_value());
  return json{{"rss", optionalText(content.rss)},
              {"cpu", optionalText(content.cpu)},
              {"lastDuration", optionalText(content.lastDuration)},
              {"durationTooltip", vorlix::TabStatsLineContent::durationTooltip(content.commandRunning)}};
}

json menuEntries(const std::vector<vorlix::ProjectMenuEntry>& entries) {
  json list = json::array();
  for (const auto& entry : entries) {
    if (entry.kind == vorlix::ProjectMenuEntry::Kind::separator) {
      // A separator has no text, state or role to report, so a null title marks it and the rest of
      // the entry is skipped.
      list.push_back({{"title", nullptr}});
      continue;
    }
    list.push_back({{"title", entry.title},
                    {"enabled", entry.enabled},
                    {"role", entry.role == vorlix::ProjectMenuEntry::Role::destructive ? "destructive" : "normal"}});
  }
  return list;
}

// Fills the whole row model first and asks it for its texts and menus afterwards, so each answer
// sees the same complete row.
json tabRow(std::string_view text) {
  const json request = requestObject(text);
  vorlix::TerminalSidebarTabRowModel row;
  row.title = request.value("title", "");
  row.isActive = request.value("isActive", false);
  row.isPinned = request.value("isPinned", false);
  // A null or missing runtime leaves the row without one. An empty object differs: it sets a
  // runtime whose four texts are all none.
  if (const auto runtime = request.find("runtime"); runtime != request.end() && !runtime->is_null()) {
    row.runtime = vorlix::TerminalSidebarTabRowModel::RuntimeText{
        .gitBranch = optionalAt<std::string>(*runtime, "gitBranch"),
        .venvLabel = optionalAt<std::string>(*runtime, "venvLabel"),
        .lastCommand = optionalAt<std::string>(*runtime, "lastCommand"),
        .foregroundArgv = optionalAt<std::string>(*runtime, "foregroundArgv")};
  }
  row.currentProjectId = optionalUuid(request, "currentProjectId");
  // Projects may be left out here, which gives an empty list; one that is listed still needs a
  // valid id, while its name may be missing and is then "".
  for (const json& entry : request.value("projects", json::array())) {
    const auto id = optionalUuid(entry, "id");
    if (!id) throw std::invalid_argument("a project has an id");
    row.projects.push_back({.id = *id, .name = entry.value("name", "")});
  }
  row.showProjectIcon = request.value("showProjectIcon", false);
  json moves = json::array();
  for (const auto& entry : row.moveToProjectItems()) {
    if (entry.kind == vorlix::ProjectMenuEntry::Kind::separator) {
      moves.push_back({{"title", nullptr}});
    } else {
      // An entry has no flag for the tick, so "checked" is read off its symbol.
      moves.push_back({{"title", entry.title}, {"checked", entry.symbol == "checkmark"}});
    }
  }
  // The manifest's title is no field of the row and is passed beside row.title. The suffix is
  // joined on after that choice, so it follows whichever title shownTitle returns.
  return json{{"shownTitle", vorlix::TerminalSidebarTabRowModel::shownTitle(
                                 optionalAt<std::string>(request, "manifestTitle"), row.title) +
                                 row.titleSuffix()},
              {"accessibilityLabel", row.accessibilityLabelText()},
              {"hint", row.accessibilityHint()},
              {"menu", menuEntries(row.contextMenuItems())},
              {"moveToProject", moves}};
}

}  // namespace

// Follows the same contract as the other command groups: nullopt passes the command on, 2 is a bad
// request already reported on standard error, and 0 means one line was printed.
std::optional<int> runTabRowCommand(const std::vector<std::string_view>& args) {
  const std::string_view command = args[0];
  // The optional keeps "no command matched" apart from a JSON null.
  std::optional<json> answer;
  try {
    // Each command here takes exactly one argument, so one check serves them all; other counts are
    // left to the groups that main tries next.
    if (args.size() != 2) return std::nullopt;
    if (command == "badges") answer = badges(args[1]);
    if (command == "spinner") answer = spinner(args[1]);
    if (command == "stats") answer = stats(args[1]);
    if (command == "tab-row") answer = tabRow(args[1]);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "vorlix-sidebar: %s\n", error.what());
    return 2;
  }
  if (!answer) return std::nullopt;
  // dump() without an indent escapes line breaks inside strings, so the answer stays on one line.
  std::printf("%s\n", answer->dump().c_str());
  return 0;
}
