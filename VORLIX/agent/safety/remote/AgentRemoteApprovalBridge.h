#pragma once

// The approval requests of held tool calls pushed to a paired device, by
// request id. The bridge to the paired device installs itself here; this
// stand-in, installed until then, holds no entries: nothing was pushed, so
// there is nothing to resolve, reissue or withdraw. Main thread.

#include <optional>
#include <string>

#include "agent/core/InstalledSlot.h"
#include "base/UUID.h"

namespace vorlix {

class AgentToolApprovalTarget;

class AgentRemoteApprovalBridge : public InstalledSlot<AgentRemoteApprovalBridge> {
 public:
  virtual ~AgentRemoteApprovalBridge() = default;

  // A call is held for approval.
  virtual void announce(AgentToolApprovalTarget& /*manager*/, const UUID& /*messageId*/,
                        const std::string& /*toolCallId*/, const std::string& /*toolName*/,
                        const std::string& /*inputJSON*/) {}
  // The call was approved, denied or cancelled.
  virtual void resolve(const UUID& /*messageId*/, const std::string& /*toolCallId*/, bool /*approved*/) {}
  // The id the call's request was pushed under; none when never pushed.
  virtual std::optional<std::string> requestId(const UUID& /*messageId*/, const std::string& /*toolCallId*/) const {
    return std::nullopt;
  }
  // The held call's input changed: its pushed request is resolved as
  // refused and pushed again with the new input, so a device never
  // approves an input it was not shown.
  virtual void reissue(AgentToolApprovalTarget& /*manager*/, const UUID& /*messageId*/,
                       const std::string& /*toolCallId*/, const std::string& /*toolName*/,
                       const std::string& /*inputJSON*/) {}
  // Sends every held call of the manager's chat to the device again.
  virtual void pushPendingApprovals(AgentToolApprovalTarget& /*manager*/) {}
  virtual bool isStillPending(const std::string& /*requestId*/) const { return false; }
};

}  // namespace vorlix
