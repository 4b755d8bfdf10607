#pragma once

// Approving a held tool call from its card, with the arguments the user
// may have edited. Main thread.

#include <optional>
#include <string>
#include <string_view>

#include "agent/tools/AgentToolApprovalTarget.h"
#include "base/AppError.h"
#include "base/UUID.h"

namespace vorlix {

// Edited text that is not JSON (trimmed of white space and line ends) is
// an error, and nothing is approved; a JSON value that is no object gives
// false, nothing approved. An object that differs from the call's current
// input replaces it first; when the replacement took place the call's
// branch ticket is dropped, its branch check runs again and its pushed
// approval request is reissued with the new input. Then the call is
// approved: true.
Expected<bool> approveWithEditedInput(const UUID& messageId, const std::string& toolCallId,
                                      const std::optional<std::string>& editedText, AgentToolApprovalTarget& manager);

// Two objects differ unless equal as dictionaries (key order and spacing
// aside); an object and anything else differ; two texts neither of which
// is an object (an absent one among them) do not.
bool inputsDiffer(std::string_view text, const std::optional<std::string>& other);

}  // namespace vorlix
