#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "agent/testing/ScriptedToolEntries.h"
#include "agent/tools/AgentToolRunner.h"

namespace vorlix {
namespace {

AgentToolRunner::EntryTable labelled(AgentToolName name, std::string label) {
  AgentToolRunner::Entry entry;
  entry.displayName = std::move(label);
  entry.requiresApproval = false;
  AgentToolRunner::EntryTable table;
  table.emplace(name, std::move(entry));
  return table;
}

TEST(AgentToolRegistry, TheRunnersOwnEntriesCarryTheirLabelsAndApprovalFlags) {
  const std::vector<std::tuple<std::string_view, std::string_view, bool>> own = {
      {"read_terminal", "Read terminal", false},
      {"send_keys", "Send keys", true},
      {"terminal_press_enter", "Press Enter in terminal", true},
      {"terminal_press_key", "Press key in terminal", true},
      {"run_command", "Run in terminal", true},
      {"queue_command", "Queue command", true},
      {"queue_list", "List queued commands", false},
      {"queue_clear", "Clear command queue", true},
      {"queue_run_next", "Run next queued command", true},
      {"queue_remove", "Remove queued command", true},
      {"queue_move", "Reorder queued command", true},
      {"bash", "Run (background)", true},
      {"get_context", "Get context", false},
      {"spawn_subagent", "Spawn sub-agent", true},
  };
  const AgentToolRunner::EntryTable built = AgentToolRunner::buildRegistry();
  for (const auto& [wire, label, approval] : own) {
    SCOPED_TRACE(wire);
    const AgentToolName name = *AgentToolNames::fromWireName(wire);
    ASSERT_TRUE(built.contains(name));
    EXPECT_EQ(displayName(name), label);
    EXPECT_EQ(requiresApproval(name), approval);
    EXPECT_TRUE(built.at(name).run);
  }
  EXPECT_EQ(built.size(), own.size());
  // No entry: the wire name, and approval is needed.
  EXPECT_EQ(displayName(AgentToolName::kanbanAdd), "kanban_add");
  EXPECT_TRUE(requiresApproval(AgentToolName::kanbanAdd));
}

TEST(AgentToolRegistry, LaterFamiliesReplaceEarlierEntriesAndALateRegistrationRebuilds) {
  const AgentToolRunner::Entry* const before = AgentToolRunner::registryEntry(AgentToolName::readFile);
  registerToolFamily(AgentToolFamily::files, [] { return labelled(AgentToolName::readFile, "files"); });
  registerToolFamily(AgentToolFamily::codeSearch, [] {
    AgentToolRunner::EntryTable table = labelled(AgentToolName::readFile, "code search");
    table.merge(labelled(AgentToolName::grep, "grep"));
    return table;
  });
  EXPECT_EQ(displayName(AgentToolName::readFile), "code search");
  EXPECT_EQ(displayName(AgentToolName::grep), "grep");
  registerToolFamily(AgentToolFamily::codeSearch, nullptr);
  EXPECT_EQ(displayName(AgentToolName::readFile), "files");
  EXPECT_EQ(AgentToolRunner::registryEntry(AgentToolName::grep), nullptr);
  {
    // A family's table replaces even the runner's own entries.
    testing::ScriptedToolEntries scripted;
    scripted.set(AgentToolName::bash, false, {AgentToolRunner::textResult("")});
    EXPECT_EQ(displayName(AgentToolName::bash), "bash");
    EXPECT_FALSE(requiresApproval(AgentToolName::bash));
  }
  EXPECT_EQ(displayName(AgentToolName::bash), "Run (background)");
  registerToolFamily(AgentToolFamily::files, nullptr);
  EXPECT_EQ(AgentToolRunner::registryEntry(AgentToolName::readFile), before);
}

}  // namespace
}  // namespace vorlix
