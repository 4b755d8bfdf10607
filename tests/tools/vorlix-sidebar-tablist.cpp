// vorlix-sidebar's tab list: which tabs the filter keeps, a tab's title,
// the items the list stacks and what its sections say.

#include <cstdio>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/UUID.h"
#include "terminal/sidebar/TabListItems.h"
#include "terminal/sidebar/TabListSectionText.h"
#include "terminal/sidebar/TerminalSidebarViewModel.h"
#include "vorlix-sidebar.h"

namespace {

using nlohmann::json;
using Model = vorlix::TerminalSidebarViewModel;

// Both failures, text that isn't JSON and JSON that isn't an object, leave as exceptions derived
// from std::exception, so runTabListCommand turns them into one error line and status 2.
json parsedObject(std::string_view text) {
  json value = json::parse(text);
  if (!value.is_object()) throw std::invalid_argument("the request is a JSON object");
  return value;
}

// A missing key or null is none; anything but a UUID string is an error.
std::optional<vorlix::UUID> optionalId(const json& object, const char* key) {
  const auto found = object.find(key);
  if (found == object.end() || found->is_null()) return std::nullopt;
  // A value of another type and a string that fromString rejects both end as none here, so one
  // check below reports either. Nullopt is thus returned for a missing or null key, and a
  // malformed id can't pass for "no project".
  const std::optional<vorlix::UUID> id =
      found->is_string() ? vorlix::UUID::fromString(found->get<std::string>()) : std::nullopt;
  if (!id) throw std::invalid_argument(std::string(key) + " is a UUID or null");
  return id;
}

// The result refers into `object`, so the caller has to keep the parsed request alive while it
// loops. A missing key is an error here, not an empty list.
const json& arrayAt(const json& object, const char* key) {
  const auto found = object.find(key);
  if (found == object.end() || !found->is_array()) throw std::invalid_argument(std::string(key) + " is an array");
  return *found;
}

// Builds the filter's inputs from the request, runs computeDisplayedTabs on them and answers with
// positions in "tabs", not with ids.
json displayed(std::string_view text) {
  const json request = parsedObject(text);
  const auto mode_value = request.find("mode");
  // A missing mode, one that isn't a string and an unknown name all become none, so the line below
  // reports the three alike.
  const std::optional<Model::TabFilterMode> mode = mode_value != request.end() && mode_value->is_string()
                                                       ? Model::tabFilterModeFromRaw(mode_value->get<std::string>())
                                                       : std::nullopt;
  if (!mode) throw std::invalid_argument("mode is \"currentProject\" or \"all\"");
  std::vector<vorlix::TerminalProject> projects;
  for (const json& entry : arrayAt(request, "projects")) {
    vorlix::TerminalProject project;
    const std::optional<vorlix::UUID> id = optionalId(entry, "id");
    // optionalId finds nothing in an entry that isn't an object, so such an entry is refused here
    // too.
    if (!id) throw std::invalid_argument("a project has an id");
    project.id = *id;
    project.activeWorkspaceId = optionalId(entry, "activeWorkspaceId");
    projects.push_back(std::move(project));
  }
  std::vector<Model::TabEntry> tabs;
  // Tabs have no id in the request, so they are numbered in order: the first gets WindowId 1, the
  // second 2. That keeps the ids distinct within one call.
  std::uint64_t window = 0;
  for (const json& entry : arrayAt(request, "tabs")) {
    // Without this check an entry such as 5 would pass as a tab of no project and no workspace,
    // since a key lookup in a non-object finds nothing.
    if (!entry.is_object()) throw std::invalid_argument("a tab is an object");
    tabs.push_back({.id = vorlix::WindowId{++window},
                    .title = "",
                    .projectId = optionalId(entry, "projectId"),
                    .workspaceId = optionalId(entry, "workspaceId")});
  }
  json kept = json::array();
  for (const Model::DisplayedTab& pair :
       Model::computeDisplayedTabs(tabs, *mode, optionalId(request, "currentProjectId"), projects)) {
    // The index ties a kept tab back to its place in the request; the order is the one
    // computeDisplayedTabs returns.
    kept.push_back(pair.index);
  }
  return kept;
}

Model::TabFilterMode modeOf(const json& request) {
  const auto found = request.find("mode");
  const std::optional<Model::TabFilterMode> mode =
      found != request.end() && found->is_string() ? Model::tabFilterModeFromRaw(found->get<std::string>())
                                                   : std::nullopt;
  if (!mode) throw std::invalid_argument("mode is \"currentProject\" or \"all\"");
  return *mode;
}

// Keeps the key in the answer when there is no text: it prints as null and isn't left out, so a
// reader can tell none from "".
json nullable(const std::optional<std::string>& text) { return text ? json(*text) : json(nullptr); }

// An empty string is a value here and stays apart from none, which stands for a missing or null
// key.
std::optional<std::string> optionalText(const json& object, const char* key) {
  const auto found = object.find(key);
  if (found == object.end() || found->is_null()) return std::nullopt;
  if (!found->is_string()) throw std::invalid_argument(std::string(key) + " is a string or null");
  return found->get<std::string>();
}

// Feeds one request to three calls: tabListItems for the stacked items, TabRowInputs::of for each
// displayed position, and TabRowFills::of for the colours.
json tabList(std::string_view text) {
  const json request = parsedObject(text);
  std::vector<std::size_t> positions;
  for (const json& position : arrayAt(request, "displayed")) positions.push_back(position.get<std::size_t>());
  // A missing or null activeTabIndex stays none, so it isn't mistaken for index 0, the first tab.
  std::optional<std::size_t> active;
  if (const auto found = request.find("activeTabIndex"); found != request.end() && !found->is_null()) {
    active = found->get<std::size_t>();
  }
  // The state takes just the number of displayed tabs, while the rows below need the positions:
  // "displayed": [0, 3] gives a displayedCount of 2 and rows with index 0 and 3. The id and
  // hasCurrentProject are read separately, so a request can name a current project that isn't
  // found. Keys read with value() have a default when missing but throw when they hold the wrong
  // type, null included.
  const vorlix::TabListState state{
      .isCollapsed = request.value("collapsed", false),
      .currentProjectId = optionalId(request, "currentProjectId"),
      .hasCurrentProject = request.value("currentProjectFound", false),
      .workspaceSelectorAvailable = request.value("workspaceSelector", false),
      .displayedCount = positions.size(),
      .pinCount = request.value("pins", std::size_t{0}),
      .archiveCount = request.value("archives", std::size_t{0}),
      .pendingSpawnProjectId = optionalId(request, "pendingSpawnProjectId"),
  };
  const bool highContrast = request.value("highContrast", false);
  const Model::TabFilterMode mode = modeOf(request);
  json items = json::array();
  for (const vorlix::TabListItem& item : vorlix::tabListItems(state)) items.push_back(item.name());
  json rows = json::array();
  for (const std::size_t position : positions) {
    const vorlix::TabRowInputs inputs = vorlix::TabRowInputs::of(position, active, false, mode, highContrast);
    rows.push_back({{"index", position}, {"isActive", inputs.isActive}, {"showProjectIcon", inputs.showProjectIcon}});
  }
  // The fills depend on the contrast alone, so they are made once and not for each row.
  const vorlix::TabRowFills fills = vorlix::TabRowFills::of(highContrast);
  return {{"items", items}, {"fills", {{"active", fills.active}, {"surface", fills.surface}}}, {"rows", rows}};
}

json sections(std::string_view text) {
  const json request = parsedObject(text);
  json filter = json::array();
  // Every segment that all() returns is listed, with the chosen one told by its "selected" flag.
  for (const vorlix::TabFilterSegment& segment : vorlix::TabFilterSegment::all(modeOf(request))) {
    filter.push_back({{"title", segment.title}, {"tooltip", segment.tooltip}, {"selected", segment.selected}});
  }
  const vorlix::BroadcastBarFace bar = vorlix::BroadcastBarFace::of(request.value("isOn", false));
  json pinned = json::array();
  std::size_t index = 0;
  for (const json& entry : arrayAt(request, "pins")) {
    // The answer carries no id, so the request has none to give. A missing displayName becomes "",
    // while a missing folderPath stays none.
    const vorlix::TabPinStore::PinEntry pin{.id = vorlix::UUID(),
                                            .displayName = entry.value("displayName", ""),
                                            .folderPath = optionalText(entry, "folderPath"),
                                            .titleOverride = std::nullopt};
    // The position counts up from 0 in request order and is part of the row's input, so the same
    // pin can be asked about at another place by moving it in "pins".
    const vorlix::PinnedRowText row = vorlix::PinnedRowText::of(pin, index++);
    pinned.push_back({{"title", row.title}, {"hint", nullable(row.hint)}, {"tooltip", row.tooltip}});
  }
  json archived = json::array();
  for (const json& entry : arrayAt(request, "archives")) {
    const vorlix::ArchivedTab tab{.id = vorlix::UUID(),
                                  .name = entry.value("name", ""),
                                  .folderPath = optionalText(entry, "folderPath"),
                                  .archivedAt = {}};
    const vorlix::ArchivedRowText row = vorlix::ArchivedRowText::of(tab);
    archived.push_back({{"title", row.title},
                        {"tooltip", row.tooltip},
                        {"accessibilityLabel", row.accessibilityLabel},
                        {"hint", row.accessibilityHint}});
  }
  return {{"filter", filter},
          {"broadcast", {{"text", bar.text}, {"symbol", bar.symbol}, {"tooltip", bar.tooltip}}},
          {"pinned", pinned},
          {"archived", archived}};
}

// The answer is the bare title, not JSON: runTabListCommand prints it without dump(), so it has no
// quotes or escapes.
std::string tabTitle(std::string_view text) {
  const json request = parsedObject(text);
  const std::string controller = request.value("controller", "");
  // A missing controller was read as "" and fails here as well, so the key is required.
  if (controller != "terminal" && controller != "base" && controller != "other") {
    throw std::invalid_argument("controller is \"terminal\", \"base\" or \"other\"");
  }
  std::optional<std::string> override;
  // An empty titleOverride is passed on as an override that is set; leaving the key out or giving
  // null passes none.
  if (const auto found = request.find("titleOverride"); found != request.end() && !found->is_null()) {
    override = found->get<std::string>();
  }
  // "terminal" and "base" both pass true and so give the same title for the same texts; "other"
  // alone passes false.
  return Model::tabTitle(controller != "other", override, request.value("windowTitle", ""));
}

}  // namespace

// Needs at least one argument, which main checks first. Nullopt means the command isn't one of
// these, or has the wrong number of arguments, and lets main try the next group. Status 2 follows
// the error line, and main then adds the usage text.
std::optional<int> runTabListCommand(const std::vector<std::string_view>& args) {
  const std::string_view command = args[0];
  std::optional<std::string> answer;
  try {
    // dump() is called inside the try because it throws on text that isn't valid UTF-8.
    if (command == "displayed" && args.size() == 2) answer = displayed(args[1]).dump();
    if (command == "tab-title" && args.size() == 2) answer = tabTitle(args[1]);
    if (command == "tab-list" && args.size() == 2) answer = tabList(args[1]).dump();
    if (command == "sections" && args.size() == 2) answer = sections(args[1]).dump();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "vorlix-sidebar: %s\n", error.what());
    return 2;
  }
  // Printing waits until the whole answer is made, so a failed request leaves standard output
  // empty.
  if (!answer) return std::nullopt;
  std::printf("%s\n", answer->c_str());
  return 0;
}
