#include "agent/tools/AgentToolRunnerEntries.h"

#include <array>
#include <string>
#include <utility>

#include "agent/store/AgentSessionStore.h"
#include "agent/tools/AgentSubAgentRunner.h"
#include "agent/tools/ToolInput.h"
#include "agent/tools/terminal/AgentTerminalTools.h"

namespace vorlix::AgentToolRunnerEntries {
namespace {

using Body = Task<AgentToolRunner::Result> (*)(AgentToolRunner::Invocation);

struct OwnEntry {
  AgentToolName name;
  std::string_view displayName;
  bool requiresApproval;
  // None: not in this build.
  Body body;
};

Task<AgentToolRunner::Result> spawnSubagent(AgentToolRunner::Invocation invocation);

constexpr std::array<OwnEntry, 14> own_entries{{
    {AgentToolName::readTerminal, "Read terminal", false, AgentTerminalTools::readTerminal},
    {AgentToolName::sendKeys, "Send keys", true, AgentTerminalTools::sendKeys},
    {AgentToolName::terminalPressEnter, "Press Enter in terminal", true, AgentTerminalTools::pressEnter},
    {AgentToolName::terminalPressKey, "Press key in terminal", true, AgentTerminalTools::pressKey},
    {AgentToolName::runCommand, "Run in terminal", true, AgentTerminalTools::runCommand},
    {AgentToolName::queueCommand, "Queue command", true, nullptr},
    {AgentToolName::queueList, "List queued commands", false, nullptr},
    {AgentToolName::queueClear, "Clear command queue", true, nullptr},
    {AgentToolName::queueRunNext, "Run next queued command", true, nullptr},
    {AgentToolName::queueRemove, "Remove queued command", true, nullptr},
    {AgentToolName::queueMove, "Reorder queued command", true, nullptr},
    {AgentToolName::bash, "Run (background)", true, nullptr},
    {AgentToolName::getContext, "Get context", false, nullptr},
    {AgentToolName::spawnSubagent, "Spawn sub-agent", true, spawnSubagent},
}};

Task<AgentToolRunner::Result> notAvailable(std::string name) {
  co_return AgentToolRunner::errorResult(name + " is not available in this build.");
}

// The prompt as given; empty when missing or not text.
std::string promptInput(const nlohmann::json& input) {
  const auto found = input.find("prompt");
  return found != input.end() && found->is_string() ? found->get<std::string>() : std::string();
}

std::optional<std::set<std::string>> allowedToolsInput(const nlohmann::json& input) {
  const auto found = input.find("allowed_tools");
  if (found == input.end() || !found->is_array()) return std::nullopt;
  std::set<std::string> tools;
  for (const nlohmann::json& tool : *found) {
    if (!tool.is_string()) return std::nullopt;
    tools.insert(tool.get<std::string>());
  }
  return tools;
}

Task<AgentToolRunner::Result> spawnSubagent(AgentToolRunner::Invocation invocation) {
  AgentSubAgentRunner* const runner = AgentSubAgentRunner::installed();
  if (runner == nullptr) co_return AgentToolRunner::errorResult("spawn_subagent is not available in this build.");
  ProjectAgentSettings settings = AgentSessionStore::shared().projectSettings(invocation.context.projectId);
  Task<AgentToolRunner::Result> run = runner->runSubAgent(
      promptInput(invocation.input), toolInputString(invocation.input, "persona"),
      allowedToolsInput(invocation.input), std::move(settings), std::move(invocation.context));
  co_return co_await std::move(run);
}

}  // namespace

AgentToolRunner::EntryTable ownEntries() {
  AgentToolRunner::EntryTable entries;
  for (const OwnEntry& own : own_entries) {
    AgentToolRunner::Entry entry;
    entry.displayName = std::string(own.displayName);
    entry.requiresApproval = own.requiresApproval;
    if (own.body != nullptr) {
      entry.run = own.body;
    } else {
      entry.run = [name = std::string(wireName(own.name))](AgentToolRunner::Invocation) { return notAvailable(name); };
    }
    entries.emplace(own.name, std::move(entry));
  }
  return entries;
}

}  // namespace vorlix::AgentToolRunnerEntries
