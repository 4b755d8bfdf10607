#include "agent/tools/ApproveWithEditedInput.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "agent/model/AgentSession.h"
#include "agent/safety/guards/AgentBranchGuard.h"
#include "agent/safety/remote/AgentRemoteApprovalBridge.h"
#include "base/TrimmedText.h"

namespace vorlix {
namespace {

using nlohmann::json;

const AgentToolCall* heldCall(const AgentToolApprovalTarget& manager, const UUID& messageId,
                              const std::string& toolCallId) {
  const AgentSession* const session = manager.session();
  if (session == nullptr) return nullptr;
  const auto message = std::ranges::find(session->messages, messageId, &AgentMessage::id);
  if (message == session->messages.end()) return nullptr;
  const auto call = std::ranges::find(message->toolCalls, toolCallId, &AgentToolCall::id);
  return call == message->toolCalls.end() ? nullptr : &*call;
}

std::optional<json> parsedObject(std::string_view text) {
  json parsed = json::parse(text, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) return std::nullopt;
  return parsed;
}

}  // namespace

Expected<bool> approveWithEditedInput(const UUID& messageId, const std::string& toolCallId,
                                      const std::optional<std::string>& editedText, AgentToolApprovalTarget& manager) {
  if (!editedText) {
    manager.approveToolCall(messageId, toolCallId);
    return true;
  }
  const std::string edited = trimmedNonEmpty(*editedText).value_or("");
  const json parsed = json::parse(edited, nullptr, false);
  if (parsed.is_discarded()) {
    return std::unexpected(AppError{.domain = "AgentToolApproval", .code = 1,
                                    .message = "The edited arguments are not valid JSON."});
  }
  if (!parsed.is_object()) return false;
  const AgentToolCall* const call = heldCall(manager, messageId, toolCallId);
  const std::optional<std::string> current = call ? std::optional(call->inputJSON) : std::nullopt;
  if (inputsDiffer(edited, current)) {
    // Read before the edit, which may move the chat `call` points into.
    const std::string toolName = call ? call->name : std::string();
    if (manager.editPendingToolCallInput(toolCallId, messageId, edited)) {
      AgentBranchGuard::shared().discardTicket(toolCallId);
      manager.recheckBranchGuard(messageId, toolCallId);
      AgentRemoteApprovalBridge::shared().reissue(manager, messageId, toolCallId, toolName, edited);
    }
  }
  manager.approveToolCall(messageId, toolCallId);
  return true;
}

bool inputsDiffer(std::string_view text, const std::optional<std::string>& other) {
  const std::optional<json> first = parsedObject(text);
  const std::optional<json> second = other ? parsedObject(*other) : std::nullopt;
  if (first && second) return *first != *second;
  return first.has_value() != second.has_value();
}

}  // namespace vorlix
