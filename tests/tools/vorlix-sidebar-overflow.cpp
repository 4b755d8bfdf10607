// vorlix-sidebar rank | overflow | uuid-drop: the project overflow list's
// ranking, its keyboard state and the UUID drop delegate, without a window.
//
// rank QUERY (a JSON string): the projects, a JSON array of {"id", "name",
// "folderPath"} on standard input, ranked; their rail indices in result
// order as a JSON array.
//
// overflow, one command a line on standard input, one answer line each:
//   projects JSON        the project list as for rank: "ok"
//   query JSON-STRING    the search text: "ok"
//   rows                 the listed ids, as a JSON array
//   highlight            {"index": the clamped highlight, "drawn": whether it shows}
//   up | down | ctrl-p | ctrl-n: "ok"
//   return               the selected id, or "none"
//   escape               "cleared" or "dismissed"
//   reorder              whether rows can be dragged: "true" or "false"
//
// uuid-drop, one command a line on standard input, one answer line each;
// each line is one turn of the main queue, which runs only on "run":
//   enter K | exit K     row K's delegate: {"dropIndex", "dragging"}
//   drag UUID            the dragging mark: "ok"
//   drop K [TEXT]        the rest of the line dropped on row K as plain text,
//                        or no text item without it: {"accepted", "dropIndex",
//                        "dragging", "committedDuringDrop"}
//   run                  runs the queue: the commits it made, [[uuid, index]]
//
// A line it cannot read is answered "error <what>".

#include "vorlix-sidebar.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/UUID.h"
#include "base/testing/ManualMainQueue.h"
#include "terminal/sidebar/ProjectOverflowPopoverModel.h"
#include "terminal/sidebar/ProjectOverflowRanking.h"
#include "terminal/sidebar/UUIDDropDelegate.h"

namespace {

using nlohmann::json;
using vorlix::TerminalProject;
using vorlix::UUID;

void answer(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

std::optional<std::vector<TerminalProject>> projectsOf(std::string_view text) {
  const json list = json::parse(text, nullptr, false);
  if (!list.is_array()) return std::nullopt;
  std::vector<TerminalProject> projects;
  for (const json& entry : list) {
    if (!entry.is_object() || !entry.contains("id") || !entry["id"].is_string()) return std::nullopt;
    const std::optional<UUID> id = UUID::fromString(entry["id"].get<std::string>());
    if (!id) return std::nullopt;
    TerminalProject project{.id = *id};
    if (const auto name = entry.find("name"); name != entry.end() && name->is_string()) project.name = *name;
    if (const auto folder = entry.find("folderPath"); folder != entry.end() && folder->is_string()) {
      project.folderPath = folder->get<std::string>();
    }
    projects.push_back(std::move(project));
  }
  return projects;
}

std::optional<std::string> jsonString(std::string_view text) {
  const json value = json::parse(text, nullptr, false);
  if (!value.is_string()) return std::nullopt;
  return value.get<std::string>();
}

std::optional<std::int64_t> integerOf(std::string_view text) {
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// The first word of a line, and what follows its one blank.
std::pair<std::string_view, std::string_view> splitCommand(std::string_view line) {
  const std::size_t space = line.find(' ');
  if (space == std::string_view::npos) return {line, {}};
  return {line.substr(0, space), line.substr(space + 1)};
}

int rank(std::string_view queryJSON) {
  const std::optional<std::string> query = jsonString(queryJSON);
  const std::string input{std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
  const std::optional<std::vector<TerminalProject>> projects = projectsOf(input);
  if (!query || !projects) return 2;
  json indices = json::array();
  for (const vorlix::ProjectOverflowRow& row : vorlix::ProjectOverflowPopover::filteredRows(*projects, *query)) {
    indices.push_back(row.railIndex);
  }
  answer(indices.dump());
  return 0;
}

std::string overflowAnswer(vorlix::ProjectOverflowPopoverModel& model, std::string_view command,
                           std::string_view rest) {
  if (command == "projects") {
    std::optional<std::vector<TerminalProject>> projects = projectsOf(rest);
    if (!projects) return "error bad projects";
    model.projects = std::move(*projects);
    return "ok";
  }
  if (command == "query") {
    std::optional<std::string> query = jsonString(rest);
    if (!query) return "error bad query";
    model.setQuery(std::move(*query));
    return "ok";
  }
  if (command == "rows") {
    json ids = json::array();
    for (const vorlix::ProjectOverflowRow& row : model.rows()) ids.push_back(row.project.id.string());
    return ids.dump();
  }
  if (command == "highlight") {
    return nlohmann::ordered_json{{"index", model.clampedHighlight()}, {"drawn", model.drawnHighlight().has_value()}}
        .dump();
  }
  if (command == "up" || command == "ctrl-p") {
    model.moveHighlight(-1);
    return "ok";
  }
  if (command == "down" || command == "ctrl-n") {
    model.moveHighlight(1);
    return "ok";
  }
  if (command == "return") {
    const std::optional<UUID> selected = model.selectHighlighted();
    return selected ? selected->string() : "none";
  }
  if (command == "escape") {
    return model.handleEscape() == vorlix::ProjectOverflowPopoverModel::EscapeResult::cleared ? "cleared"
                                                                                              : "dismissed";
  }
  if (command == "reorder") return model.reorderEnabled() ? "true" : "false";
  return "error unknown command";
}

int overflow() {
  vorlix::ProjectOverflowPopoverModel model;
  for (std::string line; std::getline(std::cin, line);) {
    const auto [command, rest] = splitCommand(line);
    answer(overflowAnswer(model, command, rest));
  }
  return 0;
}

struct DropList {
  vorlix::testing::ManualMainQueue queue;
  std::optional<std::int64_t> dropIndex;
  std::optional<UUID> dragging;
  json commits = json::array();

  vorlix::UUIDDropDelegate row(std::int64_t index) {
    return {.targetIndex = index,
            .dropIndex = dropIndex,
            .dragging = dragging,
            .commit = [this](const UUID& id, std::int64_t at) { commits.push_back(json::array({id.string(), at})); },
            .queue = queue};
  }
  nlohmann::ordered_json marks() const {
    return {{"dropIndex", dropIndex ? json(*dropIndex) : json(nullptr)},
            {"dragging", dragging ? json(dragging->string()) : json(nullptr)}};
  }
};

std::string dropAnswer(DropList& list, std::string_view command, std::string_view rest) {
  if (command == "enter" || command == "exit") {
    const std::optional<std::int64_t> index = integerOf(rest);
    if (!index) return "error bad row";
    vorlix::UUIDDropDelegate delegate = list.row(*index);
    command == "enter" ? delegate.dropEntered() : delegate.dropExited();
    return list.marks().dump();
  }
  if (command == "drag") {
    const std::optional<UUID> id = UUID::fromString(rest);
    if (!id) return "error bad UUID";
    list.dragging = id;
    return "ok";
  }
  if (command == "drop") {
    const auto [indexText, text] = splitCommand(rest);
    const std::optional<std::int64_t> index = integerOf(indexText);
    if (!index) return "error bad row";
    std::vector<vorlix::DropItemProvider> items;
    if (rest.find(' ') != std::string_view::npos) {
      items.push_back({{"public.text", "public.utf8-plain-text"},
                       [payload = std::string(text)](const vorlix::DropItemProvider::TextLoaded& done) {
                         done(payload);
                       }});
    }
    const std::size_t before = list.commits.size();
    const bool accepted = list.row(*index).performDrop(items);
    nlohmann::ordered_json shown = {{"accepted", accepted}};
    shown.update(list.marks());
    shown["committedDuringDrop"] = list.commits.size() != before;
    return shown.dump();
  }
  if (command == "run") {
    list.queue.runUntilIdle();
    return std::exchange(list.commits, json::array()).dump();
  }
  return "error unknown command";
}

int uuidDrop() {
  DropList list;
  for (std::string line; std::getline(std::cin, line);) {
    const auto [command, rest] = splitCommand(line);
    answer(dropAnswer(list, command, rest));
  }
  return 0;
}

}  // namespace

std::optional<int> runOverflowCommand(const std::vector<std::string_view>& args) {
  if (args.empty()) return std::nullopt;
  if (args[0] == "rank") return args.size() == 2 ? rank(args[1]) : 2;
  if (args[0] == "overflow") return args.size() == 1 ? overflow() : 2;
  if (args[0] == "uuid-drop") return args.size() == 1 ? uuidDrop() : 2;
  return std::nullopt;
}
