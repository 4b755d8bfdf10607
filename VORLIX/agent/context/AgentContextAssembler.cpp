/*
 * Builds the text of a model request's system prompt from gathered inputs, project settings and
 * the tools on offer. The assemble step appends each present block to a list in a fixed order,
 * then adds the tool names and their approximate cost; systemBlocks later turns those blocks into
 * the ones sent and marks where the cacheable prefix ends. One constant table ties a category to
 * its label and budget bucket, and the lookups in both directions go through it. The functions
 * defined here keep no state of their own between calls.
 */
#include "agent/context/AgentContextAssembler.h"

#include <algorithm>
#include <array>

#include <nlohmann/json.hpp>

#include "agent/context/AgentContextStandIns.h"
#include "agent/context/EnvironmentNote.h"
#include "agent/context/stores/AgentPinnedFilesStore.h"
#include "agent/tools/AgentToolRunner.h"
#include "base/AgentJSONValue.h"
#include "base/TrimmedText.h"

namespace vorlix {

namespace {

using Category = AgentContextAssembler::Category;
using BudgetBucket = AgentContextAssembler::BudgetBucket;
using LabeledBlock = AgentContextAssembler::LabeledBlock;

struct CategoryRow {
  Category category;
  std::string_view label;
  BudgetBucket bucket;
};

// Every Category needs a row here, because rowOf dereferences its search result without testing
// for the end. Labels must stay distinct, since categoryFromRaw returns the first match.
constexpr std::array<CategoryRow, 14> categoryRows = {{
    {Category::base, "Base prompt", BudgetBucket::system},
    {Category::projectsInScope, "Projects in scope", BudgetBucket::system},
    {Category::scratchpad, "Scratchpad", BudgetBucket::scratchpad},
    {Category::pinnedFiles, "Pinned files", BudgetBucket::files},
    {Category::projectContext, "Project context", BudgetBucket::files},
    {Category::projectAddendum, "Project addendum", BudgetBucket::system},
    {Category::projectNotes, "Project notes", BudgetBucket::files},
    {Category::doctrine, "Doctrine", BudgetBucket::files},
    {Category::pluginPrompt, "Plugin prompt", BudgetBucket::system},
    {Category::personaPrompt, "Persona prompt", BudgetBucket::system},
    {Category::memoryIndex, "Memory index", BudgetBucket::memory},
    {Category::tabsContext, "Visible tabs", BudgetBucket::files},
    {Category::modeNote, "Mode note", BudgetBucket::system},
    {Category::environment, "Environment", BudgetBucket::system},
}};

// Indexed by the numeric value of BudgetBucket, so the order must follow the enum: memory has the
// value 3 and finds its label at index 3.
constexpr std::array<std::string_view, 6> bucketLabels = {"system", "files", "scratchpad",
                                                          "memory", "tools", "history"};

const CategoryRow& rowOf(Category category) {
  return *std::ranges::find(categoryRows, category, &CategoryRow::category);
}

// The marker that says from which extra project a block comes.
std::string markedOfProject(const AgentContextAssembler::ScopedProject& project, std::string_view text) {
  return "<!-- project: " + project.name + " -->\n" + std::string(text);
}

// Full mode has no note, so add drops it and the prompt holds no mode block. The return after the
// switch covers a value that is none of the enumerators.
std::optional<std::string> contextModeNote(AgentMode mode) {
  switch (mode) {
    case AgentMode::full:
      return std::nullopt;
    case AgentMode::dryRun:
      return "MODE: dry-run. Calls to `run_command` and `bash` are echoed instead of executed.";
    case AgentMode::observe:
      return "MODE: observe (read-only). Any tool that mutates files or runs commands is blocked. Only inspect.";
  }
  return std::nullopt;
}

// Collects the blocks in order, leaving out the absent ones.
struct ContextBlockList {
  std::vector<LabeledBlock> blocks;
  // Tests presence, not content: a present but empty string still becomes a block. Callers that
  // want blank text left out have to filter it first, as the addendum does with trimmedNonEmpty.
  void add(Category category, std::optional<std::string> text) {
    if (text) blocks.push_back({category, std::move(*text)});
  }
  template <class T>
  void addPerProject(Category category, const AgentContextAssembler::PerProject<std::optional<T>>& pairs) {
    for (const auto& [project, text] : pairs) {
      if (text) add(category, markedOfProject(project, *text));
    }
  }
};

}  // namespace

std::string_view AgentContextAssembler::rawValue(BudgetBucket bucket) {
  return bucketLabels[static_cast<std::size_t>(bucket)];
}

std::string_view AgentContextAssembler::rawValue(Category category) { return rowOf(category).label; }

std::optional<Category> AgentContextAssembler::categoryFromRaw(std::string_view raw) {
  const auto found = std::ranges::find(categoryRows, raw, &CategoryRow::label);
  if (found == categoryRows.end()) return std::nullopt;
  return found->category;
}

BudgetBucket AgentContextAssembler::bucket(Category category) { return rowOf(category).bucket; }

AgentContextAssembler::AssemblyResult AgentContextAssembler::assemble(
    const MainActorInputs& inputs, const std::optional<std::string>& folder, const std::optional<std::string>& name,
    const ProjectAgentSettings& settings, std::span<const AnthropicToolDef> tools,
    const std::optional<AgentPersona>& persona, const AgentSessionContextScope& scope,
    std::span<const AgentTabContextSnapshot> tabs) {
  ContextBlockList list;
  list.add(Category::base, AgentToolRunner::inAppAssistantPrompt());
  list.add(Category::environment, environmentNote(folder));
  list.add(Category::projectsInScope, projectsInScopeSection(folder, name, inputs.extraProjects));
  list.add(Category::pinnedFiles, AgentPinnedFilesStore::renderBlock(inputs.pinPaths, folder.value_or("")));
  // Each extra project's pins are rendered with that project's own folder and carry its marker, so
  // equal relative paths in two projects stay distinguishable.
  for (const auto& [project, paths] : inputs.extraPinPaths) {
    if (auto render = AgentPinnedFilesStore::renderBlock(paths, project.folder.value_or(""))) {
      list.add(Category::pinnedFiles, markedOfProject(project, *render));
    }
  }
  // Both the session scope and the project settings must allow project context; either one alone
  // switches it off for the active project and the extra ones.
  if (scope.includeProjectContext && settings.includeProjectContext) {
    // The active project's context goes in directly and does not count against the budget that
    // limits the extra projects.
    if (folder && !folder->empty()) list.add(Category::projectContext, context_stand_ins::projectContextBlock(folder, false));
    PerProject<std::optional<std::string>> contexts;
    for (const ScopedProject& project : inputs.extraProjects) {
      if (project.folder) contexts.emplace_back(project, context_stand_ins::projectContextBlock(project.folder, true));
    }
    // These blocks are appended as they come, without markedOfProject, because
    // budgetedProjectContexts already puts the markers into their text.
    for (LabeledBlock& block : budgetedProjectContexts(contexts)) list.blocks.push_back(std::move(block));
  }
  list.add(Category::scratchpad, inputs.scratchpad);
  list.add(Category::memoryIndex, inputs.memory);
  list.addPerProject(Category::memoryIndex, inputs.extraMemory);
  if (scope.includeAddendum) list.add(Category::projectAddendum, trimmedNonEmpty(settings.systemPromptAddendum));
  list.add(Category::projectNotes, inputs.notes);
  list.addPerProject(Category::projectNotes, inputs.extraNotes);
  list.add(Category::doctrine, context_stand_ins::doctrineBlock(folder));
  // A persona whose prompt is only whitespace adds no block. The trimmed copy serves just as the
  // test; the prompt itself goes in untrimmed.
  if (persona && trimmedNonEmpty(persona->systemPrompt)) {
    list.add(Category::personaPrompt, "[persona:" + persona->name + "]\n" + persona->systemPrompt);
  }
  for (const auto& [pluginId, fragment] : inputs.pluginFragments) {
    list.add(Category::pluginPrompt, "[plugin:" + pluginId + "]\n" + fragment);
  }
  list.add(Category::modeNote, contextModeNote(settings.mode));
  // The tabs go last because systemBlocks keeps them out of the cached prefix: a block placed
  // after them would either fall outside that prefix or pull the tabs into it.
  list.add(Category::tabsContext, tabsBlock(tabs));

  AssemblyResult result;
  result.blocks = std::move(list.blocks);
  // Lists the name of every tool, including deferred ones whose definitions cost nothing in the
  // figure below.
  for (const AnthropicToolDef& tool : tools) result.toolNames.push_back(tool.name);
  result.toolDefsApproxTokens = toolDefsApproxTokens(tools);
  return result;
}

// Sums bytes over all counted tools and divides by four once at the end. A deferredLoaded tool
// with a 4-byte name, a 4-byte description and the schema {} gives 4 + 4 + 2 + 60 = 70 bytes, so
// 17 tokens, plus 150 for the search: 167.
std::int64_t AgentContextAssembler::toolDefsApproxTokens(std::span<const AnthropicToolDef> tools) {
  constexpr std::int64_t perToolOverhead = 60;
  constexpr std::int64_t toolSearchOverhead = 150;
  std::int64_t bytes = 0;
  bool anyDeferred = false;
  for (const AnthropicToolDef& tool : tools) {
    // Any tool that is not eager brings in the search overhead, once however many there are. This
    // must run before the skip below, or a list of purely deferred tools would come to 0 instead
    // of 150.
    if (tool.loading != AnthropicToolDef::Loading::eager) anyDeferred = true;
    if (tool.loading == AnthropicToolDef::Loading::deferred) continue;
    const std::int64_t schemaBytes = [&]() -> std::int64_t {
      // A schema that cannot be serialized counts as zero bytes, so the estimate goes on with the
      // tool's name, description and overhead.
      try {
        return static_cast<std::int64_t>(compactJson(tool.inputSchema).size());
      } catch (const nlohmann::json::exception&) {
        return 0;
      }
    }();
    bytes += static_cast<std::int64_t>(tool.name.size() + tool.description.size()) + schemaBytes + perToolOverhead;
  }
  return bytes / 4 + (anyDeferred ? toolSearchOverhead : 0);
}

std::vector<LLMSystemBlock> AgentContextAssembler::systemBlocks(std::span<const LabeledBlock> blocks) {
  // Searches from the end for the last block that is neither tabs nor blank. Without such a block
  // nothing is marked cacheable.
  const auto breakpoint = std::find_if(blocks.rbegin(), blocks.rend(), [](const LabeledBlock& block) {
    return block.category != Category::tabsContext && trimmedNonEmpty(block.text).has_value();
  });
  // Converts the reverse iterator to a forward index: with four blocks and a match at index 1,
  // rend minus the iterator is 2, less one is 1. The value -1 equals no index in the loop below.
  const std::ptrdiff_t cacheableAt = breakpoint == blocks.rend() ? -1 : blocks.rend() - breakpoint - 1;
  std::vector<LLMSystemBlock> system;
  system.reserve(blocks.size());
  for (std::size_t at = 0; at < blocks.size(); ++at) {
    system.push_back({blocks[at].text, static_cast<std::ptrdiff_t>(at) == cacheableAt, std::nullopt});
  }
  return system;
}

std::int64_t AgentContextAssembler::approximateTokens(std::span<const LabeledBlock> blocks) {
  std::int64_t tokens = 0;
  // Rounds down per block, as estimateByBucket does, so both give the same total for the blocks: 7
  // and 9 bytes make 1 + 2 = 3, not 16 / 4 = 4.
  for (const LabeledBlock& block : blocks) tokens += static_cast<std::int64_t>(block.text.size() / 4);
  return tokens;
}

}  // namespace vorlix
