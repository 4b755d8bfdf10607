/*
 * Saves the quick terminal's state into a JSON object and reads it back as a pending restore. A
 * window save setting of "never" turns off both directions. On reading, state is replaced only
 * when the stored version and shape are accepted; otherwise it keeps its value.
 */
#include "shell/QuickTerminalState.h"

#include "base/Logger.h"
#include "base/Overloaded.h"

namespace vorlix {
namespace {

constexpr Logger restoration_log{"AppDelegate"};
// Decoding accepts only this exact number, so changing it makes states saved earlier unreadable.
constexpr int restoration_version = 1;
constexpr std::string_view never = "never";

void encodeRestorableState(const QuickTerminalRestorableState& state, nlohmann::json& coder) {
  coder["version"] = restoration_version;
  coder["state"] = state.internalState;
}

std::optional<QuickTerminalRestorableState> decodeRestorableState(const nlohmann::json& coder) {
  // at() throws when the key is missing, so the caller checks for "version" first.
  const nlohmann::json& version = coder.at("version");
  if (version != restoration_version) {
    restoration_log.error("quick terminal state of unsupported version {}", version.dump());
    return std::nullopt;
  }
  const auto state = coder.find("state");
  if (state == coder.end() || !state->is_object()) {
    restoration_log.error("quick terminal state does not decode");
    return std::nullopt;
  }
  return QuickTerminalRestorableState{*state};
}

}  // namespace

void encodeQuickTerminalState(QuickTerminalState& state, std::string_view windowSaveState, nlohmann::json& coder) {
  if (windowSaveState == never) return;
  std::visit(Overloaded{
                 [](std::monostate) {},
                 [&coder](const QuickTerminalPendingRestore& pending) { encodeRestorableState(pending.state, coder); },
                 [&coder](const QuickTerminalInitialized& initialized) {
                   QuickTerminalController& controller = *initialized.controller;
                   // Nothing is written for a controller that is not restorable, so a later decode
                   // finds no version and leaves the state alone.
                   if (!controller.restorable()) return;
                   controller.saveScreenState(true);
                   encodeRestorableState(controller.restorableState(), coder);
                 },
             },
             state);
}

void decodeQuickTerminalState(const nlohmann::json& coder, std::string_view windowSaveState,
                              QuickTerminalState& state) {
  restoration_log.debug("application will restore window state");
  if (windowSaveState == never || !coder.is_object() || !coder.contains("version")) return;
  if (std::optional<QuickTerminalRestorableState> restored = decodeRestorableState(coder)) {
    state = QuickTerminalPendingRestore{std::move(*restored)};
  }
}

}  // namespace vorlix
