/*
 * Writes a window's restorable state into the given JSON: the version first, then, under its own
 * key, whatever the installed encoder returns for this controller.
 */
#include <nlohmann/json.hpp>

#include "base/Logger.h"
#include "terminal/windows/TerminalController.h"
#include "terminal/windows/TerminalStateEncoder.h"

namespace vorlix {

namespace {

const Logger restoration_log{"TerminalController"};

}  // namespace

void TerminalController::windowWillEncodeRestorableState(nlohmann::json& coder) const {
  coder["version"] = restorableStateVersion;
  const TerminalStateEncoder* const encoder = TerminalStateEncoder::installed();
  // Without an encoder the JSON still carries the version, but no state key.
  if (encoder == nullptr) return;
  const nlohmann::json& state = coder["state"] = encoder->encode(*this);
  restoration_log.debug("saved terminal state: <state {}> version {}", static_cast<const void*>(&state),
                        restorableStateVersion);
}

}  // namespace vorlix
