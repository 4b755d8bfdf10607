#pragma once

// The rail's desktop lock button: its face, tooltip and state follow the
// lock, and a press unlocks an armed lock or tries to arm it, giving the
// message of the failure alert when arming fails.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "terminal/sidebar/AgentLockController.h"

namespace vorlix {

struct RailLockButtonModel {
  static constexpr std::string_view failureTitle = "Can't lock desktop";
  static constexpr std::string_view fallbackFailure = "Couldn't arm the desktop lock.";

  // The symbol takes the warning colour; otherwise the secondary one.
  enum class SymbolColor : std::uint8_t { secondary, warning };
  // Where the stroke's colour comes from: the primary text or the warning.
  enum class StrokeColor : std::uint8_t { primary, warning };

  bool isArmed = false;
  bool isAuthenticating = false;

  static RailLockButtonModel of(const AgentLockController& lock) { return {lock.isArmed(), lock.isAuthenticating()}; }

  std::string symbol() const;
  SymbolColor symbolColor() const;
  StrokeColor strokeColor() const;
  double strokeOpacity() const;
  std::string tooltip() const;
  // No reaction while an unlock prompt runs.
  bool enabled() const { return !isAuthenticating; }

  // What the failure alert says: the lock's own reason, else the fixed text.
  static std::string armFailureMessage(const std::optional<std::string>& lastArmError);
  // Unlocks when armed, else arms; the alert's message when arming failed.
  static std::optional<std::string> press(AgentLockController& lock);
};

}  // namespace vorlix
