#pragma once

// The system context of one model request: labelled blocks in a fixed
// order (base prompt, environment, projects in scope, pins, project
// context, scratchpad, memory, addendum, notes, doctrine, persona, plug-in
// prompts, mode note, visible tabs), the figures of the tool definitions,
// and the system blocks sent with exactly one cache breakpoint before the
// tabs. `gather` reads the stores on the main thread; everything else is
// text work that runs on any thread.

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "agent/model/AgentMessage.h"
#include "agent/model/AgentPersona.h"
#include "agent/model/AgentSessionContextScope.h"
#include "agent/model/AgentTabContextSnapshot.h"
#include "agent/providers/AnthropicMessage.h"
#include "agent/providers/LLMSystemBlock.h"
#include "agent/store/ProjectAgentSettings.h"
#include "base/UUID.h"

namespace vorlix {

struct AgentContextAssembler {
  struct ScopedProject {
    std::optional<UUID> projectId;
    std::string name;
    std::optional<std::string> folder;
    friend bool operator==(const ScopedProject&, const ScopedProject&) = default;
  };

  template <class T>
  using PerProject = std::vector<std::pair<ScopedProject, T>>;

  struct MainActorInputs {
    std::vector<std::string> pinPaths;
    PerProject<std::vector<std::string>> extraPinPaths;
    std::optional<std::string> scratchpad;
    std::optional<std::string> memory;
    PerProject<std::optional<std::string>> extraMemory;
    std::optional<std::string> notes;
    PerProject<std::optional<std::string>> extraNotes;
    // (plug-in id, fragment text).
    std::vector<std::pair<std::string, std::string>> pluginFragments;
    std::vector<ScopedProject> extraProjects;
    friend bool operator==(const MainActorInputs&, const MainActorInputs&) = default;

    // Main thread: reads the pinned-files, scratchpad, memory and notes
    // stores and the plug-ins' fragments as the scope allows.
    static MainActorInputs gather(const std::optional<UUID>& projectId, const std::optional<UUID>& sessionId,
                                  const AgentSessionContextScope& scope, std::vector<ScopedProject> extras);
  };

  enum class BudgetBucket : std::uint8_t { system, files, scratchpad, memory, tools, history };
  static constexpr BudgetBucket allBuckets[] = {BudgetBucket::system,     BudgetBucket::files,
                                                BudgetBucket::scratchpad, BudgetBucket::memory,
                                                BudgetBucket::tools,      BudgetBucket::history};
  static std::string_view rawValue(BudgetBucket bucket);

  enum class Category : std::uint8_t {
    base,
    projectsInScope,
    scratchpad,
    pinnedFiles,
    projectContext,
    projectAddendum,
    projectNotes,
    doctrine,
    pluginPrompt,
    personaPrompt,
    memoryIndex,
    tabsContext,
    modeNote,
    environment,
  };
  // The label shown to the user.
  static std::string_view rawValue(Category category);
  // Exactly the labels.
  static std::optional<Category> categoryFromRaw(std::string_view raw);
  static BudgetBucket bucket(Category category);

  struct LabeledBlock {
    Category category = Category::base;
    std::string text;
    friend bool operator==(const LabeledBlock&, const LabeledBlock&) = default;
  };

  struct AssemblyResult {
    std::vector<LabeledBlock> blocks;
    std::vector<std::string> toolNames;
    std::int64_t toolDefsApproxTokens = 0;
    friend bool operator==(const AssemblyResult&, const AssemblyResult&) = default;
  };

  // The projects' context beyond the active one fills at most this many bytes.
  static constexpr std::size_t extraContextBudget = 98'304;
  // Each tab shows at most this many bytes of the end of its recent text.
  static constexpr std::size_t tabRecentTextLimit = 4'096;

  static AssemblyResult assemble(const MainActorInputs& inputs, const std::optional<std::string>& folder,
                                 const std::optional<std::string>& name, const ProjectAgentSettings& settings,
                                 std::span<const AnthropicToolDef> tools, const std::optional<AgentPersona>& persona,
                                 const AgentSessionContextScope& scope,
                                 std::span<const AgentTabContextSnapshot> tabs);

  static std::vector<LLMSystemBlock> systemBlocks(std::span<const LabeledBlock> blocks);
  static std::int64_t approximateTokens(std::span<const LabeledBlock> blocks);
  static std::int64_t toolDefsApproxTokens(std::span<const AnthropicToolDef> tools);

  // The meter's estimate of a request: each block's bytes ÷ 4 under its
  // category's bucket, the tool figures under `tools` when they count, and
  // `history` always.
  static std::map<BudgetBucket, std::int64_t> estimateByBucket(std::span<const LabeledBlock> blocks,
                                                               std::int64_t toolDefsApproxTokens,
                                                               std::span<const AgentMessage> messages,
                                                               const std::optional<std::string>& summary,
                                                               bool includeTools, bool includeThinking);
  // Bytes ÷ 4 and 1,600 per image; attached files are measured, never read.
  static std::int64_t historyTokens(std::span<const AgentMessage> messages, const std::optional<std::string>& summary,
                                    bool includeThinking);

  static std::optional<std::string> projectsInScopeSection(const std::optional<std::string>& activeFolder,
                                                           const std::optional<std::string>& activeName,
                                                           std::span<const ScopedProject> extras);
  static std::vector<LabeledBlock> budgetedProjectContexts(const PerProject<std::optional<std::string>>& contexts,
                                                           std::size_t budget = extraContextBudget);
  // Served from the process's one-entry cache while the tabs are unchanged.
  static std::optional<std::string> tabsBlock(std::span<const AgentTabContextSnapshot> tabs);
  // The longest tail of whole characters within `maxBytes`, after a marker
  // when anything was cut.
  static std::string truncateTail(std::string_view text, std::size_t maxBytes);
};

}  // namespace vorlix
