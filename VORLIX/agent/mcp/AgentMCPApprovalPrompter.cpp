/*
 * Keeps one process-wide pointer to the installed prompter, without owning it. shared() reads it
 * on each call, so a reference obtained earlier does not follow a later install().
 */
#include "agent/mcp/AgentMCPApprovalPrompter.h"

namespace vorlix {
namespace {

AgentMCPApprovalPrompter*& installedPrompter() {
  static AgentMCPApprovalPrompter* prompter = nullptr;
  return prompter;
}

}  // namespace

AgentMCPApprovalPrompter& AgentMCPApprovalPrompter::shared() {
  static AgentMCPApprovalPrompter asking_nothing;
  AgentMCPApprovalPrompter* const installed = installedPrompter();
  return installed != nullptr ? *installed : asking_nothing;
}

void AgentMCPApprovalPrompter::install(AgentMCPApprovalPrompter* prompter) { installedPrompter() = prompter; }

}  // namespace vorlix
