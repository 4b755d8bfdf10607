/*
 * One object, made on first use, answers every lookup with no pin.
 */
#include "agent/tools/AgentTabPinning.h"

namespace vorlix {

AgentTabPinning& AgentTabPinning::shared() {
  static AgentTabPinning pinning;
  return pinning;
}

std::optional<UUID> AgentTabPinning::pinnedSurfaceId(const UUID& /*sessionId*/) const { return std::nullopt; }

}  // namespace vorlix
