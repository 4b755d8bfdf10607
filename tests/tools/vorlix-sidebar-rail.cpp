// vorlix-sidebar's project rail: the tiles and more button a height holds,
// and the entries of the add menu, each printed as one JSON value.

#include <nlohmann/json.hpp>

#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>

#include "terminal/sidebar/ProjectRailModel.h"
#include "terminal/sidebar/RailAddMenuModel.h"
#include "vorlix-sidebar.h"

namespace {

using nlohmann::json;

// A missing or null key is a valid "no id", but a text that is no UUID throws with the key in the
// message, such as "bad projectId".
std::optional<vorlix::UUID> optionalId(const json& object, const char* key) {
  if (!object.contains(key) || object.at(key).is_null()) return std::nullopt;
  const std::optional<vorlix::UUID> id = vorlix::UUID::fromString(object.at(key).get<std::string>());
  if (!id) throw std::invalid_argument(std::string("bad ") + key);
  return id;
}

// Turns the missing id that optionalId lets through into an error, so projects, folders and
// sessions can't go in without one.
vorlix::UUID requiredId(const json& object) {
  const std::optional<vorlix::UUID> id = optionalId(object, "id");
  if (!id) throw std::invalid_argument("an id is needed");
  return *id;
}

json rail(const json& request) {
  std::vector<vorlix::TerminalProject> projects;
  for (const json& entry : request.value("projects", json::array())) {
    vorlix::TerminalProject project;
    project.id = requiredId(entry);
    // value falls back only when the key is missing; an explicit null here throws, whereas
    // iconPath below accepts null as no icon.
    project.hiddenFromRail = entry.value("hiddenFromRail", false);
    if (entry.contains("iconPath") && !entry.at("iconPath").is_null()) {
      project.iconPath = entry.at("iconPath").get<std::string>();
    }
    projects.push_back(std::move(project));
  }
  std::vector<std::optional<vorlix::UUID>> tabs;
  // A tab without a projectId still goes into the list, as an empty optional, so the model
  // receives one element for every tab in the request.
  for (const json& tab : request.value("tabs", json::array())) tabs.push_back(optionalId(tab, "projectId"));
  // The height has no default: a request without it throws before anything is printed.
  const vorlix::RailLayout layout =
      vorlix::ProjectRailModel(std::move(projects), tabs).layout(request.at("height").get<double>());
  json tiles = json::array();
  // Tiles are printed as the index each entry carries, not as project ids.
  for (const vorlix::RailEntry& entry : layout.tiles) tiles.push_back(entry.index);
  const std::optional<std::string> badge = layout.moreBadge();
  return {{"capacity", layout.capacity},
          {"tiles", tiles},
          {"more", layout.showsMore},
          {"moreCount", layout.moreCount},
          {"moreBadge", badge ? json(*badge) : json(nullptr)}};
}

// Fills the model's lists in the order of the request before asking for the entries. Each folder
// needs an id and a path, each session an id and a name; either list may be missing, and so may
// currentProjectId.
json addMenu(const json& request) {
  vorlix::RailAddMenuModel model{.currentProjectId = optionalId(request, "currentProjectId")};
  for (const json& folder : request.value("recentFolders", json::array())) {
    model.recentFolders.push_back({.id = requiredId(folder), .path = folder.at("path").get<std::string>()});
  }
  for (const json& session : request.value("savedSessions", json::array())) {
    vorlix::TerminalSession saved;
    saved.id = requiredId(session);
    saved.name = session.at("name").get<std::string>();
    model.savedSessions.push_back(std::move(saved));
  }
  return menuEntriesJSON(model.entries());
}

}  // namespace

// Follows the same contract as runProjectCommand: nullopt for a command or argument count it
// doesn't know, 2 after an exception, 0 after printing. The JSON is parsed inside the try so that
// a syntax error is reported the same way as a missing key.
std::optional<int> runRailCommand(const std::vector<std::string_view>& args) {
  const std::string_view command = args[0];
  std::optional<json> answer;
  try {
    if (command == "rail" && args.size() == 2) answer = rail(json::parse(args[1]));
    if (command == "add-menu" && args.size() == 2) answer = addMenu(json::parse(args[1]));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "vorlix-sidebar: %s\n", error.what());
    return 2;
  }
  if (!answer) return std::nullopt;
  std::printf("%s\n", answer->dump().c_str());
  return 0;
}
