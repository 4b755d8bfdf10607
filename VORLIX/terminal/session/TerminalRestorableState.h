#pragma once

// A terminal window's restorable state, as its tab's entry in the
// restoration file carries it:
//
//   {"version": 9, "state": {"data": <keyed archive of the record>}}
//   record  {"focusedSurface": UUID text, "surfaceTree": the split tree's
//            coded form, "effectiveFullscreenMode": "native" | "nonNative" |
//            "nonNativeVisibleMenu" | "nonNativePaddedNotch", "tabColor": 0-9,
//            "titleOverride": text, "projectId": UUID, "workspaceId": UUID,
//            "tabScopeId": UUID}
//
// Only "surfaceTree" is required; absent members are left out. A state is
// read from version 5 on, later versions included, unknown members ignored.

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "base/FullscreenMode.h"
#include "base/UUID.h"
#include "terminal/windows/TerminalTabColor.h"

namespace vorlix {

class TerminalController;

struct TerminalRestorableState {
  struct InternalState {
    std::optional<std::string> focusedSurface;
    // The tree in its coded form, its leaves pane records.
    nlohmann::json surfaceTree;
    std::optional<FullscreenMode> effectiveFullscreenMode;
    std::optional<TerminalTabColor> tabColor;
    std::optional<std::string> titleOverride;
    std::optional<UUID> projectId;
    std::optional<UUID> workspaceId;
    std::optional<UUID> tabScopeId;

    static InternalState fromController(const TerminalController& controller);

    friend bool operator==(const InternalState&, const InternalState&) = default;
  };

  static constexpr int version = 9;
  static constexpr int minimumVersion = 5;

  InternalState internalState;
};

void to_json(nlohmann::json& json, const TerminalRestorableState::InternalState& state);
// Throws on a missing tree, a tree whose leaves are no pane records, or a
// member of the wrong type.
void from_json(const nlohmann::json& json, TerminalRestorableState::InternalState& state);

namespace TerminalRestorable {

// Writes "version", then "state" as a bridge of the record.
void encodeState(nlohmann::json& coder, const TerminalRestorableState& state, int version);
// The state of a coder of at least `minimumVersion`; none, logged, for no
// version (debug), an older one, or a state that does not read (errors).
std::optional<TerminalRestorableState> decodeState(const nlohmann::json& coder, int minimumVersion);

}  // namespace TerminalRestorable

}  // namespace vorlix
