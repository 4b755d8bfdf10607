/*
 * Maps the lock's armed flag to the button's icon, colours, stroke and tooltip, and turns a press
 * into at most one request to the lock. The face is computed from copied state, while `press` asks
 * the live lock, so it acts on the current state even when the face is older.
 */
#include "terminal/sidebar/RailLockButtonModel.h"

#include "base/LocalizedText.h"

namespace vorlix {

std::string RailLockButtonModel::symbol() const { return isArmed ? "lock.shield.fill" : "lock"; }

RailLockButtonModel::SymbolColor RailLockButtonModel::symbolColor() const {
  return isArmed ? SymbolColor::warning : SymbolColor::secondary;
}

RailLockButtonModel::StrokeColor RailLockButtonModel::strokeColor() const {
  return isArmed ? StrokeColor::warning : StrokeColor::primary;
}

double RailLockButtonModel::strokeOpacity() const { return isArmed ? 0.45 : 0.12; }

std::string RailLockButtonModel::tooltip() const {
  if (isArmed)
    return localizedText("Unlock Desktop (Mac password / Touch ID)", "Unlock Desktop (Mac password / Touch ID)");
  return localizedText("Lock Desktop \u2014 block physical input while the agent runs",
                       "Lock Desktop \u2014 block physical input while the agent runs");
}

std::string RailLockButtonModel::armFailureMessage(const std::optional<std::string>& lastArmError) {
  // An empty reason counts as none, so the alert has text to show.
  if (lastArmError && !lastArmError->empty()) return *lastArmError;
  return localizedText(fallbackFailure, fallbackFailure);
}

std::optional<std::string> RailLockButtonModel::press(AgentLockController& lock) {
  // Tested before the armed check: a lock can be armed with its prompt open, and a second press
  // must not request another unlock.
  if (lock.isAuthenticating()) return std::nullopt;
  if (lock.isArmed()) {
    lock.requestUnlock();
    return std::nullopt;
  }
  if (lock.arm()) return std::nullopt;
  return armFailureMessage(lock.lastArmError());
}

}  // namespace vorlix
