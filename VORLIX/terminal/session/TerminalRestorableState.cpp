/*
 * Turns a terminal window's state into JSON and back, for window restoration. Saving collects the
 * state from the controller and stores it, bridged, beside a version number; restoring checks the
 * version first and only then decodes the state. Reading is strict: optional members may be
 * missing, but a present one that is malformed throws, which rejects the state as a whole. The
 * tree of panes is kept as JSON throughout, so decoding here makes no panes.
 */
#include "terminal/session/TerminalRestorableState.h"

#include <memory>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

#include "base/CodableBridge.h"
#include "base/FullscreenStyle.h"
#include "base/Logger.h"
#include "bridge/SurfaceViewModel.h"
#include "terminal/session/SessionSurfaceTree.h"
#include "terminal/windows/TerminalController.h"
#include "terminal/windows/TerminalWindowView.h"

namespace vorlix {
namespace {

using Json = nlohmann::json;
using InternalState = TerminalRestorableState::InternalState;

const Logger restorable_log{"TerminalRestorable"};
constexpr std::string_view state_name = "TerminalRestorableState";

// Treats a missing member and a null one alike. The result points into the given JSON, so it is
// good only while that lives unchanged.
const Json* restorableMember(const Json& json, std::string_view key) {
  const auto found = json.find(key);
  return found == json.end() || found->is_null() ? nullptr : &*found;
}

std::optional<UUID> restorableReadUUID(const Json& json, std::string_view key) {
  const Json* const coded = restorableMember(json, key);
  if (coded == nullptr) return std::nullopt;
  // Only an absent id gives none. A value that is not text throws from get, and text that is no
  // UUID throws below.
  const std::optional<UUID> id = UUID::fromString(coded->get<std::string>());
  if (!id) throw std::invalid_argument(std::string(key) + " is no UUID");
  return id;
}

std::optional<std::string> restorableReadText(const Json& json, std::string_view key) {
  const Json* const coded = restorableMember(json, key);
  return coded != nullptr ? std::optional(coded->get<std::string>()) : std::nullopt;
}

void restorablePutUUID(Json& json, std::string_view key, const std::optional<UUID>& id) {
  if (id) json[std::string(key)] = id->string();
}

// The bridge's archive leaves null members out, as a property list does: a
// pane whose folder was unknown comes back without "pwd", which its record
// needs.
Json withUnknownFoldersNull(Json tree) {
  // Walks the tree with a list of nodes still to visit. The pointers lead into this function's own
  // copy and stay good, because the only change made is a member added to a leaf.
  std::vector<Json*> nodes;
  if (Json* const root = tree.is_object() && tree.contains("root") ? &tree["root"] : nullptr) nodes.push_back(root);
  while (!nodes.empty()) {
    Json& node = *nodes.back();
    nodes.pop_back();
    if (!node.is_object()) continue;
    if (const auto view = node.find("view"); view != node.end()) {
      // A leaf of {"uuid": "A"} becomes {"uuid": "A", "pwd": null}; a folder that is there is
      // kept.
      if (view->is_object() && !view->contains("pwd")) (*view)["pwd"] = nullptr;
      continue;
    }
    const auto split = node.find("split");
    // A node of neither shape is passed over as it is; the tree check that follows judges it.
    if (split == node.end() || !split->is_object()) continue;
    for (const char* side : {"left", "right"})
      if (const auto child = split->find(side); child != split->end()) nodes.push_back(&*child);
  }
  return tree;
}

}  // namespace

InternalState InternalState::fromController(const TerminalController& controller) {
  InternalState state;
  if (const std::shared_ptr<SurfaceViewModel> focused = controller.focusedSurface())
    state.focusedSurface = focused->id.string();
  state.surfaceTree = encodeSessionSurfaceTree(controller.surfaceTree.get());
  if (controller.fullscreenStyle) state.effectiveFullscreenMode = controller.fullscreenStyle->fullscreenMode();
  // Without a window the colour stays unset, and so is left out of the JSON.
  if (const TerminalWindowView* const window = controller.window()) state.tabColor = window->tabColor;
  state.titleOverride = controller.titleOverride;
  state.projectId = controller.projectScope().projectId.get();
  state.workspaceId = controller.projectScope().workspaceId.get();
  state.tabScopeId = controller.tabScopeId();
  return state;
}

void to_json(Json& json, const InternalState& state) {
  json = Json::object();
  if (state.focusedSurface) json["focusedSurface"] = *state.focusedSurface;
  // Written unconditionally, since reading refuses a state without a tree; the other members are
  // left out when unset.
  json["surfaceTree"] = state.surfaceTree;
  if (state.effectiveFullscreenMode) json["effectiveFullscreenMode"] = state.effectiveFullscreenMode->rawValue();
  // Stored as the enumerator's number but read back as an index into allTerminalTabColors, so the
  // order of that list has to agree with the enumerators' values.
  if (state.tabColor) json["tabColor"] = static_cast<int>(*state.tabColor);
  if (state.titleOverride) json["titleOverride"] = *state.titleOverride;
  restorablePutUUID(json, "projectId", state.projectId);
  restorablePutUUID(json, "workspaceId", state.workspaceId);
  restorablePutUUID(json, "tabScopeId", state.tabScopeId);
}

void from_json(const Json& json, InternalState& state) {
  if (!json.is_object()) throw std::invalid_argument("the state is no object");
  // Clears what the caller's object held. If a later member throws, the object is left partly
  // filled.
  state = {};
  state.focusedSurface = restorableReadText(json, "focusedSurface");
  const Json* const coded = restorableMember(json, "surfaceTree");
  if (coded == nullptr) throw std::invalid_argument("no tree of panes");
  // Must come before the check below, which would otherwise refuse a tree merely because a pane's
  // folder was unknown.
  Json tree = withUnknownFoldersNull(*coded);
  if (!isSessionSurfaceTree(tree)) throw std::invalid_argument("no tree of panes");
  state.surfaceTree = std::move(tree);
  if (const std::optional<std::string> mode = restorableReadText(json, "effectiveFullscreenMode")) {
    state.effectiveFullscreenMode = FullscreenMode::fromRawValue(*mode);
    // A mode that is present but unknown fails the whole state instead of being dropped.
    if (!state.effectiveFullscreenMode) throw std::invalid_argument("unknown fullscreen mode " + *mode);
  }
  if (const Json* const color = restorableMember(json, "tabColor")) {
    const int raw = color->get<int>();
    // Bounds the number before it is used as an index: with n colours, 0 to n - 1 are accepted.
    if (raw < 0 || raw >= static_cast<int>(allTerminalTabColors.size())) throw std::invalid_argument("no tab colour");
    state.tabColor = allTerminalTabColors[static_cast<std::size_t>(raw)];
  }
  state.titleOverride = restorableReadText(json, "titleOverride");
  state.projectId = restorableReadUUID(json, "projectId");
  state.workspaceId = restorableReadUUID(json, "workspaceId");
  state.tabScopeId = restorableReadUUID(json, "tabScopeId");
}

namespace TerminalRestorable {

void encodeState(Json& coder, const TerminalRestorableState& state, int version) {
  coder["version"] = version;
  coder["state"] = CodableBridge(state.internalState).encode();
  restorable_log.debug("saved terminal state: {}", Json(state.internalState).dump());
}

std::optional<TerminalRestorableState> decodeState(const Json& coder, int minimumVersion) {
  // Anything but an object counts as having no version, which is treated as nothing saved and not
  // as an error.
  const Json* const version = coder.is_object() ? restorableMember(coder, "version") : nullptr;
  if (version == nullptr) {
    restorable_log.debug("no saved {} to restore", state_name);
    return std::nullopt;
  }
  // A version that is not an integer counts as 0, so it is refused whenever the minimum is above
  // 0.
  const long got = version->is_number_integer() ? version->get<long>() : 0;
  // Only a lower bound: with a minimum of 5, version 4 is refused while 5 and 7 go on to be
  // decoded.
  if (got < minimumVersion) {
    restorable_log.error("error restoring terminal ({}): version not supported: expected={}, got={}", state_name,
                         minimumVersion, got);
    return std::nullopt;
  }
  const Json* const state = restorableMember(coder, "state");
  std::optional<CodableBridge<InternalState>> bridge =
      state != nullptr ? CodableBridge<InternalState>::decode(*state) : std::nullopt;
  // A missing state and one that does not decode both end here, with none for the caller.
  if (!bridge) {
    restorable_log.error("error restoring terminal ({}): decode failed", state_name);
    return std::nullopt;
  }
  return TerminalRestorableState{std::move(bridge->value)};
}

}  // namespace TerminalRestorable

}  // namespace vorlix
