// vorlix-sidebar's project pictures: a project's initial and colour, its
// menu, the hover bubble's place and the rail tile's look, each printed as
// one JSON value.

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <string>

#include "terminal/sidebar/ProjectActionsMenuModel.h"
#include "terminal/sidebar/ProjectGlyphValues.h"
#include "terminal/sidebar/ProjectRailTile.h"
#include "terminal/sidebar/SidebarHoverBubble.h"
#include "vorlix-sidebar.h"

namespace {

using nlohmann::json;
using vorlix::TerminalProject;

// Missing keys take their defaults; a value of the wrong type throws.
template <class T>
T field(const json& object, const char* key, T fallback) {
  // An explicit null counts as a missing key, so it takes the fallback instead of throwing in get.
  return object.contains(key) && !object.at(key).is_null() ? object.at(key).get<T>() : fallback;
}

std::optional<std::string> optionalText(const json& object, const char* key) {
  if (!object.contains(key) || object.at(key).is_null()) return std::nullopt;
  return object.at(key).get<std::string>();
}

// A missing or null id gives a default-constructed UUID, while a text that is no UUID throws. The
// two cases are told apart by whether there was a text at all.
vorlix::UUID uuidOf(const json& object) {
  const std::optional<std::string> text = optionalText(object, "id");
  const std::optional<vorlix::UUID> id = text ? vorlix::UUID::fromString(*text) : std::nullopt;
  if (text && !id) throw std::invalid_argument("bad id");
  return id.value_or(vorlix::UUID());
}

TerminalProject projectOf(const json& object) {
  TerminalProject project;
  project.id = uuidOf(object);
  project.name = field<std::string>(object, "name", "");
  project.folderPath = optionalText(object, "folderPath");
  project.iconPath = optionalText(object, "iconPath");
  project.colorHex = optionalText(object, "colorHex");
  project.hiddenFromRail = field(object, "hiddenFromRail", false);
  project.isDefault = field(object, "isDefault", false);
  return project;
}

// Each channel runs from 0 to 1 and is scaled to 0 to 255, then rounded to the nearest whole
// number: 0.5 becomes 127.5, rounds to 128 and prints as 80. No colour becomes JSON null.
json hexOf(const std::optional<vorlix::Rgba>& colour) {
  if (!colour) return nullptr;
  const auto byte = [](double c) { return static_cast<unsigned>(std::lround(c * 255)); };
  // Room for the #, six hex digits and the closing zero, which is enough while each channel stays
  // within 0 to 1.
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", byte(colour->red), byte(colour->green), byte(colour->blue));
  return text;
}

// Only the name and colour are set on the project; the other fields keep their defaults. A null
// colorHex leaves the colour unset, and the printed colour is then whatever glyphColor gives for
// such a project.
json glyph(const json& name, const json& colorHex) {
  TerminalProject project;
  project.name = name.get<std::string>();
  if (!colorHex.is_null()) project.colorHex = colorHex.get<std::string>();
  return {{"initial", vorlix::glyphInitial(project)}, {"color", hexOf(vorlix::glyphColor(project))}};
}

// The project and each action's name are required, as at throws when the key is missing. An
// action's id and icon may be left out, and without runActions the menu is built from an empty
// list.
json projectMenu(const json& request) {
  std::vector<vorlix::RunAction> actions;
  for (const json& action : field(request, "runActions", json::array())) {
    actions.push_back({uuidOf(action), action.at("name").get<std::string>(), "", optionalText(action, "icon"), false});
  }
  const vorlix::ProjectActionsMenuModel model{projectOf(request.at("project")), std::move(actions),
                                              field(request, "worktreeWindows", true), {}};
  return menuEntriesJSON(model.entries());
}

// The size is checked first because indexing a const JSON array past its end is undefined, not an
// exception. The first pair is the origin, the second the size.
vorlix::Rect rectOf(const json& array) {
  if (array.size() != 4) throw std::invalid_argument("a rectangle is [x, y, w, h]");
  return {{array[0].get<double>(), array[1].get<double>()}, {array[2].get<double>(), array[3].get<double>()}};
}

vorlix::HoverEdge edgeOf(const std::string& name) {
  using vorlix::HoverEdge;
  if (name == "top") return HoverEdge::top;
  if (name == "leading") return HoverEdge::leading;
  if (name == "bottom") return HoverEdge::bottom;
  if (name == "trailing") return HoverEdge::trailing;
  throw std::invalid_argument("unknown edge");
}

// The edge, anchor and size are required. Screens may be missing, which leaves the list empty.
json bubblePlace(const json& request) {
  std::vector<vorlix::Screen> screens;
  for (const json& screen : field(request, "screens", json::array())) {
    screens.push_back({std::nullopt, rectOf(screen.at("frame")), rectOf(screen.at("visible"))});
  }
  std::optional<vorlix::Screen> main;
  // main is an index into the screens read above, so it has to be resolved after the loop: 0 picks
  // the first, and 2 with only two screens throws from at.
  if (request.contains("main") && !request.at("main").is_null()) main = screens.at(request.at("main").get<std::size_t>());
  const json& size = request.at("size");
  if (size.size() != 2) throw std::invalid_argument("a size is [w, h]");
  const vorlix::Rect frame = vorlix::SidebarHoverBubble::placement(
      edgeOf(request.at("edge").get<std::string>()), rectOf(request.at("anchor")),
      {size[0].get<double>(), size[1].get<double>()}, screens, main);
  // Four bare numbers in braces make a JSON array, here [x, y, w, h], the same order rectOf reads.
  return {frame.minX(), frame.minY(), frame.size.width, frame.size.height};
}

// Every key is optional: without a project, an empty object goes through projectOf and yields one
// with default values.
json tile(const json& request) {
  const vorlix::ProjectRailTile tile{projectOf(field(request, "project", json::object())),
                                     field(request, "isActive", false), field(request, "tabCount", 0),
                                     field(request, "isDropTarget", false), field(request, "hasImage", false)};
  // Both tables are indexed by the enum's numeric value, so their order must follow the
  // enumerators' order. A new or moved enumerator needs the same change here, or the wrong name is
  // printed or the read runs past the end.
  constexpr const char* faces[] = {"image", "symbol", "initial"};
  constexpr const char* colours[] = {"accent", "primary", "project"};
  const vorlix::TileBorder border = tile.border();
  const std::optional<std::string> badge = tile.badge();
  return {{"face", faces[static_cast<int>(tile.face())]},
          {"faceOpacity", tile.faceOpacity()},
          {"border", {{"color", colours[static_cast<int>(border.color)]}, {"opacity", border.opacity}, {"width", border.width}}},
          {"badge", badge ? json(*badge) : json(nullptr)}};
}

// Malformed JSON throws a parse error derived from std::exception, which runProjectCommand turns
// into a message and the result 2.
json parsed(std::string_view text) { return json::parse(text); }

}  // namespace

// Calls itself for each entry's items, so a submenu nests to any depth; an entry without items
// ends the descent with an empty array. The rail's add menu is printed through here too, so a
// change of shape shows in both commands.
json menuEntriesJSON(const std::vector<vorlix::ProjectMenuEntry>& entries) {
  using Entry = vorlix::ProjectMenuEntry;
  // Indexed by the entry's kind, so the order must match that enum.
  constexpr const char* kinds[] = {"item", "submenu", "separator"};
  json out = json::array();
  for (const Entry& entry : entries) {
    json shown{{"kind", kinds[static_cast<int>(entry.kind)]},
               {"title", entry.title},
               {"role", entry.role == Entry::Role::destructive ? json("destructive") : json(nullptr)},
               {"symbol", entry.symbol ? json(*entry.symbol) : json(nullptr)},
               {"items", menuEntriesJSON(entry.items)}};
    // The tooltip key is left out when there is none, unlike role and symbol, which are then
    // printed as null.
    if (entry.tooltip) shown["tooltip"] = *entry.tooltip;
    out.push_back(std::move(shown));
  }
  return out;
}

// Arguments are parsed only once the command and its argument count match, so bad JSON after an
// unknown command still gives nullopt, not 2. The answer is printed after the try block, so a
// command that throws writes nothing to standard output.
std::optional<int> runProjectCommand(const std::vector<std::string_view>& args) {
  const std::string_view command = args[0];
  std::optional<json> answer;
  try {
    if (command == "glyph" && args.size() == 3) answer = glyph(parsed(args[1]), parsed(args[2]));
    if (command == "project-menu" && args.size() == 2) answer = projectMenu(parsed(args[1]));
    if (command == "bubble-place" && args.size() == 2) answer = bubblePlace(parsed(args[1]));
    if (command == "tile" && args.size() == 2) answer = tile(parsed(args[1]));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "vorlix-sidebar: %s\n", error.what());
    return 2;
  }
  if (!answer) return std::nullopt;
  std::printf("%s\n", answer->dump().c_str());
  return 0;
}
