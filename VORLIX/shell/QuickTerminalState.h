#pragma once

// The quick terminal as the application delegate holds it: not made yet, a
// saved state waiting for its first showing, or its live controller; and the
// application's entry of the restoration file, which carries that state from
// one run to the next.
//
// The quick terminal's window controller lives above the shell; it reaches
// the delegate through the controller interface and a factory.

#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "bridge/QuickTerminal.h"

namespace vorlix {

class App;
class SurfaceViewModel;

// The quick terminal's split tree, focused surface and per-screen frames,
// in the JSON form the quick terminal makes and reads back.
struct QuickTerminalRestorableState {
  nlohmann::json internalState;

  friend bool operator==(const QuickTerminalRestorableState&, const QuickTerminalRestorableState&) = default;
};

// Posted by the quick terminal's controller, as sender, when it shows or hides.
inline constexpr std::string_view quickTerminalDidChangeVisibilityNotification = "QuickTerminalDidChangeVisibility";

class QuickTerminalController {
 public:
  virtual ~QuickTerminalController() = default;
  virtual bool visible() const = 0;
  // Whether its state may be saved.
  virtual bool restorable() const = 0;
  // With true, leaves full screen first; then records its frame for its screen.
  virtual void saveScreenState(bool exitFullscreen) = 0;
  virtual QuickTerminalRestorableState restorableState() const = 0;
  // Shows it when hidden, else hides it.
  virtual void toggle() = 0;
  // The leaves of its split tree, in tree order.
  virtual std::vector<std::shared_ptr<SurfaceViewModel>> panes() const = 0;
};

// Makes the controller for an app at a position, restoring a saved state
// when one is given; null when no quick terminal can be made.
using QuickTerminalFactory = std::function<std::shared_ptr<QuickTerminalController>(
    App&, QuickTerminalPosition, const std::optional<QuickTerminalRestorableState>&)>;

struct QuickTerminalPendingRestore {
  QuickTerminalRestorableState state;
};
struct QuickTerminalInitialized {
  std::shared_ptr<QuickTerminalController> controller;
};
// The first alternative is the value at launch: neither made nor restored.
using QuickTerminalState = std::variant<std::monostate, QuickTerminalPendingRestore, QuickTerminalInitialized>;

// Writes the quick terminal's state into the application entry `coder`, as
// {"version": 1, "state": ...}: a restorable controller's current one (after
// it left full screen), a pending one unchanged, else nothing. Nothing at all
// when `windowSaveState` is "never".
void encodeQuickTerminalState(QuickTerminalState& state, std::string_view windowSaveState, nlohmann::json& coder);

// The saved state of the application entry, made the pending one; a
// version this build does not read, or a state that does not decode, is
// logged and changes nothing. Nothing is read when `windowSaveState` is
// "never".
void decodeQuickTerminalState(const nlohmann::json& coder, std::string_view windowSaveState,
                              QuickTerminalState& state);

}  // namespace vorlix
