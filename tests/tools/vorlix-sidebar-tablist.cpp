// vorlix-sidebar's tab list: which tabs the filter keeps, and a tab's title.

#include <cstdio>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/UUID.h"
#include "terminal/sidebar/TerminalSidebarViewModel.h"
#include "vorlix-sidebar.h"

namespace {

using nlohmann::json;
using Model = vorlix::TerminalSidebarViewModel;

json parsedObject(std::string_view text) {
  json value = json::parse(text);
  if (!value.is_object()) throw std::invalid_argument("the request is a JSON object");
  return value;
}

// A missing key or null is none; anything but a UUID string is an error.
std::optional<vorlix::UUID> optionalId(const json& object, const char* key) {
  const auto found = object.find(key);
  if (found == object.end() || found->is_null()) return std::nullopt;
  const std::optional<vorlix::UUID> id =
      found->is_string() ? vorlix::UUID::fromString(found->get<std::string>()) : std::nullopt;
  if (!id) throw std::invalid_argument(std::string(key) + " is a UUID or null");
  return id;
}

const json& arrayAt(const json& object, const char* key) {
  const auto found = object.find(key);
  if (found == object.end() || !found->is_array()) throw std::invalid_argument(std::string(key) + " is an array");
  return *found;
}

json displayed(std::string_view text) {
  const json request = parsedObject(text);
  const auto mode_value = request.find("mode");
  const std::optional<Model::TabFilterMode> mode = mode_value != request.end() && mode_value->is_string()
                                                       ? Model::tabFilterModeFromRaw(mode_value->get<std::string>())
                                                       : std::nullopt;
  if (!mode) throw std::invalid_argument("mode is \"currentProject\" or \"all\"");
  std::vector<vorlix::TerminalProject> projects;
  for (const json& entry : arrayAt(request, "projects")) {
    vorlix::TerminalProject project;
    const std::optional<vorlix::UUID> id = optionalId(entry, "id");
    if (!id) throw std::invalid_argument("a project has an id");
    project.id = *id;
    project.activeWorkspaceId = optionalId(entry, "activeWorkspaceId");
    projects.push_back(std::move(project));
  }
  std::vector<Model::TabEntry> tabs;
  std::uint64_t window = 0;
  for (const json& entry : arrayAt(request, "tabs")) {
    if (!entry.is_object()) throw std::invalid_argument("a tab is an object");
    tabs.push_back({.id = vorlix::WindowId{++window},
                    .title = "",
                    .projectId = optionalId(entry, "projectId"),
                    .workspaceId = optionalId(entry, "workspaceId")});
  }
  json kept = json::array();
  for (const Model::DisplayedTab& pair :
       Model::computeDisplayedTabs(tabs, *mode, optionalId(request, "currentProjectId"), projects)) {
    kept.push_back(pair.index);
  }
  return kept;
}

std::string tabTitle(std::string_view text) {
  const json request = parsedObject(text);
  const std::string controller = request.value("controller", "");
  if (controller != "terminal" && controller != "base" && controller != "other") {
    throw std::invalid_argument("controller is \"terminal\", \"base\" or \"other\"");
  }
  std::optional<std::string> override;
  if (const auto found = request.find("titleOverride"); found != request.end() && !found->is_null()) {
    override = found->get<std::string>();
  }
  return Model::tabTitle(controller != "other", override, request.value("windowTitle", ""));
}

}  // namespace

std::optional<int> runTabListCommand(const std::vector<std::string_view>& args) {
  const std::string_view command = args[0];
  std::optional<std::string> answer;
  try {
    if (command == "displayed" && args.size() == 2) answer = displayed(args[1]).dump();
    if (command == "tab-title" && args.size() == 2) answer = tabTitle(args[1]);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "vorlix-sidebar: %s\n", error.what());
    return 2;
  }
  if (!answer) return std::nullopt;
  std::printf("%s\n", answer->c_str());
  return 0;
}
