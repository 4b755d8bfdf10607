#pragma once

// The agent panel's view model over its window's agent manager; the agent
// subsystems implement it, passing each new host window on to the manager.

#include "terminal/agents/AgentManager.h"
#include "terminal/sidebar/SidebarVMBase.h"

namespace vorlix {

class AgentSidebarViewModel : public SidebarVMBase {
 public:
  using SidebarVMBase::SidebarVMBase;

  virtual AgentManager& manager() const = 0;
  // Puts the current chat's Markdown export on the clipboard as plain text.
  virtual void copyChatAsMarkdown() = 0;
};

}  // namespace vorlix
