#pragma once

// The quick terminal as the application delegate holds it: not made yet, a
// saved state waiting for its first showing, or its live controller; and the
// application's entry of the restoration file, which carries that state from
// one run to the next.

#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <variant>

#include <nlohmann/json.hpp>

#include "bridge/QuickTerminal.h"
#include "terminal/quick/QuickTerminalController.h"
#include "terminal/quick/QuickTerminalRestorableState.h"

namespace vorlix {

class App;

inline constexpr std::string_view quickTerminalDidChangeVisibilityNotification =
    QuickTerminalController::didChangeVisibility;

// Makes the controller for an app at a position, restoring a saved state
// when one is given; null when no quick terminal can be made.
using QuickTerminalFactory = std::function<std::shared_ptr<QuickTerminalController>(
    std::shared_ptr<App>, QuickTerminalPosition, std::optional<QuickTerminalRestorableState>)>;

struct QuickTerminalPendingRestore {
  QuickTerminalRestorableState state;
};
struct QuickTerminalInitialized {
  std::shared_ptr<QuickTerminalController> controller;
};
// The first alternative is the value at launch: neither made nor restored.
using QuickTerminalState = std::variant<std::monostate, QuickTerminalPendingRestore, QuickTerminalInitialized>;

// The live controller, made by `factory` on first use from a pending state
// when there is one; none without a factory, or when it makes none.
std::shared_ptr<QuickTerminalController> quickController(QuickTerminalState& state, const QuickTerminalFactory& factory,
                                                         const std::shared_ptr<App>& app,
                                                         QuickTerminalPosition position);

// Writes the quick terminal's state into the application entry `coder`, as
// {"version": 1, "state": ...}: a restorable controller's current one (after
// it left full screen), a pending one unchanged, else nothing. Nothing at all
// when `windowSaveState` is "never".
void encodeQuickTerminalState(QuickTerminalState& state, std::string_view windowSaveState, nlohmann::json& coder);

// The saved state of the application entry, made the pending one; an entry
// without one, or whose state does not read, is logged and changes nothing.
// Nothing is read when `windowSaveState` is "never".
void decodeQuickTerminalState(const nlohmann::json& coder, std::string_view windowSaveState,
                              QuickTerminalState& state);

}  // namespace vorlix
