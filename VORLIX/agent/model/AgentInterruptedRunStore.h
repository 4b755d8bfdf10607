#pragma once

// What becomes of a run that stopped halfway: its tool calls that were
// still running or waiting for approval are closed, so that no copy of the
// chat shows a call that will never finish.

#include <string_view>
#include <vector>

#include "agent/model/AgentMessage.h"

namespace vorlix {

class AgentInterruptedRunStore {
 public:
  // Every running call and every one awaiting approval becomes canceled
  // with the error flag, and the matching reason as its result unless it
  // has a non-empty result already. Whether anything changed.
  static bool failUnfinishedToolCalls(std::vector<AgentMessage>& messages, std::string_view runningReason,
                                      std::string_view approvalReason);
};

}  // namespace vorlix
