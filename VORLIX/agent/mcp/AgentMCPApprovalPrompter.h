#pragma once

// The MCP server's approval questions as desktop notifications. This build
// asks none: it adds no category, and no response is one of its own. The
// installed prompter answers; tests install their own. Main thread.

#include <vector>

#include "platform/UserNotifications.h"

namespace vorlix {

class AgentMCPApprovalPrompter {
 public:
  AgentMCPApprovalPrompter() = default;
  virtual ~AgentMCPApprovalPrompter() = default;
  AgentMCPApprovalPrompter(const AgentMCPApprovalPrompter&) = delete;
  AgentMCPApprovalPrompter& operator=(const AgentMCPApprovalPrompter&) = delete;

  virtual std::vector<NotificationCategory> notificationCategories() const { return {}; }
  // True when the response answered one of its questions.
  virtual bool handleNotificationResponse(const NotificationResponse& /*response*/) { return false; }

  // The installed prompter, or this build's that asks nothing.
  static AgentMCPApprovalPrompter& shared();
  // None puts this build's back. The caller keeps it alive while installed.
  static void install(AgentMCPApprovalPrompter* prompter);
};

}  // namespace vorlix
