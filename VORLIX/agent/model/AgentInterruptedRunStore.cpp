/*
 * Goes through the tool calls of the messages in place, closes the open ones and leaves settled
 * calls untouched.
 */
#include "agent/model/AgentInterruptedRunStore.h"

namespace vorlix {

bool AgentInterruptedRunStore::failUnfinishedToolCalls(std::vector<AgentMessage>& messages,
                                                       std::string_view runningReason,
                                                       std::string_view approvalReason) {
  bool changed = false;
  for (AgentMessage& message : messages) {
    for (AgentToolCall& call : message.toolCalls) {
      // Taken before the status is overwritten, because the choice of reason below still needs to
      // know which state the call was in.
      const AgentToolStatus::Case status = call.status.value();
      if (status != AgentToolStatus::running && status != AgentToolStatus::pendingApproval) continue;
      call.status = AgentToolStatus::canceled;
      call.isResultError = true;
      // Output that had already arrived is worth more than the reason, so it stays.
      if (!call.resultText || call.resultText->empty()) {
        call.resultText = std::string(status == AgentToolStatus::running ? runningReason : approvalReason);
      }
      changed = true;
    }
  }
  return changed;
}

}  // namespace vorlix
