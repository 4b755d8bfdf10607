/*
 * Finds the agent by going from the key window to its controller, its right sidebar and the agent
 * panel, and hands it selected text as the user's message. Every step may come up empty, and then
 * nothing is sent or selected.
 */
#include "terminal/intel/KeyWindowAgent.h"

#include <optional>

#include "base/TrimmedText.h"
#include "platform/WindowSystem.h"
#include "terminal/agents/AgentSidebarViewModel.h"
#include "terminal/windows/TerminalController.h"

namespace vorlix {
namespace {

std::string fenced(const std::string& text) { return "```\n" + text + "\n```"; }

TerminalController::RightSidebarModel* keyWindowRightSidebar() {
  PlatformWindow* const key = WindowSystem::shared().keyWindow();
  if (key == nullptr) return nullptr;
  // The cast gives null for a window of another kind and also when there is no controller, so one
  // check covers both.
  auto* const controller = dynamic_cast<TerminalController*>(BaseTerminalController::controllerOf(*key));
  return controller != nullptr ? controller->rightSidebarViewModel() : nullptr;
}

class WindowSystemKeyWindowAgent final : public KeyWindowAgent {
 public:
  // Looked up afresh at each call, because the key window can change in between.
  AgentManager* manager() const override {
    TerminalController::RightSidebarModel* const sidebar = keyWindowRightSidebar();
    AgentSidebarViewModel* const panel = sidebar != nullptr ? sidebar->agentViewModel() : nullptr;
    return panel != nullptr ? &panel->manager() : nullptr;
  }
  void revealAgentPanel() override {
    if (TerminalController::RightSidebarModel* const sidebar = keyWindowRightSidebar()) {
      sidebar->setSelectedTab(RightSidebarTab::agent);
    }
  }
};

}  // namespace

KeyWindowAgent& KeyWindowAgent::shared() {
  static WindowSystemKeyWindowAgent agent;
  return agent;
}

void askKeyWindowAgent(KeyWindowAgent& agent, const std::string& selection, const std::string& leadIn) {
  if (AgentManager* const manager = agent.manager()) {
    static_cast<void>(manager->sendWithPairingAuthor(leadIn + "\n\n" + fenced(selection)));
  }
}

void sendSelection(AgentManager& manager, const std::string& selection) {
  const std::optional<std::string> trimmed = trimmedNonEmpty(selection);
  if (!trimmed) return;
  // The line break is looked for in the trimmed text, so breaks that trimming removed do not bring
  // a fence: "a\nb" is fenced, a single word goes as it is.
  static_cast<void>(
      manager.sendWithPairingAuthor(trimmed->find('\n') != std::string::npos ? fenced(*trimmed) : *trimmed));
}

}  // namespace vorlix
