#pragma once

// What approving a held tool call needs of the window's agent: its chat,
// and the approval, input edit and branch recheck of a held call. The
// agent manager is one. Main thread.

#include <string>

#include "base/UUID.h"

namespace vorlix {

struct AgentSession;

class AgentToolApprovalTarget {
 public:
  virtual ~AgentToolApprovalTarget() = default;

  // The chat open in the window; none when no chat is loaded.
  virtual const AgentSession* session() const = 0;
  // Approves the held call, with the confirmations it requires, and runs it.
  virtual void approveToolCall(const UUID& messageId, const std::string& toolCallId) = 0;
  // Replaces the held call's input and saves the chat; whether it took place.
  virtual bool editPendingToolCallInput(const std::string& toolCallId, const UUID& messageId,
                                        const std::string& inputJSON) = 0;
  // Runs the protected-branch check again for the held call.
  virtual void recheckBranchGuard(const UUID& messageId, const std::string& toolCallId) = 0;
};

}  // namespace vorlix
