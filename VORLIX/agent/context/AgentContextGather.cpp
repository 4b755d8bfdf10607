// The assembler's one step on the main thread: what the shared stores hold
// for the chat and the projects in scope.

#include "agent/context/AgentContextAssembler.h"
#include "agent/context/AgentContextStandIns.h"
#include "agent/context/stores/AgentPinnedFilesStore.h"
#include "agent/context/stores/AgentScratchpadStore.h"
#include "agent/model/AgentMemoryStore.h"
#include "base/MainThread.h"

namespace vorlix {

namespace {

// Calls the reader once for each extra project and pairs the project with the result, in the order
// of the list. A project whose reader gives an empty result still gets its pair. The element type
// is taken from an unevaluated call, so an empty list is fine and front() is not run.
template <class Read>
auto perExtraProject(const std::vector<AgentContextAssembler::ScopedProject>& extras, Read read) {
  AgentContextAssembler::PerProject<decltype(read(extras.front()))> pairs;
  for (const AgentContextAssembler::ScopedProject& project : extras) pairs.emplace_back(project, read(project));
  return pairs;
}

}  // namespace

// Copies the stores' answers into one value. A kind the scope leaves out keeps the value it has in
// a fresh MainActorInputs.
AgentContextAssembler::MainActorInputs AgentContextAssembler::MainActorInputs::gather(
    const std::optional<UUID>& projectId, const std::optional<UUID>& sessionId, const AgentSessionContextScope& scope,
    std::vector<ScopedProject> extras) {
  assertMainThread("AgentContextAssembler::MainActorInputs::gather");
  MainActorInputs inputs;
  if (scope.includePinned) {
    const AgentPinnedFilesStore& pins = AgentPinnedFilesStore::shared();
    inputs.pinPaths = pins.paths(projectId);
    inputs.extraPinPaths = perExtraProject(extras, [&](const ScopedProject& project) { return pins.paths(project.projectId); });
  }
  // Keyed by the chat rather than a project, and read whatever the scope flags say.
  inputs.scratchpad = AgentScratchpadStore::shared().renderBlock(sessionId);
  if (scope.includeMemory) {
    const AgentMemoryStore& memory = AgentMemoryStore::shared();
    inputs.memory = memory.renderIndex(projectId);
    inputs.extraMemory =
        perExtraProject(extras, [&](const ScopedProject& project) { return memory.renderIndex(project.projectId); });
  }
  if (scope.includeNotes) {
    inputs.notes = context_stand_ins::renderedNotes(projectId);
    inputs.extraNotes = perExtraProject(
        extras, [](const ScopedProject& project) { return context_stand_ins::renderedNotes(project.projectId); });
  }
  inputs.pluginFragments = context_stand_ins::pluginPromptFragments();
  // Moved last, because the per-project reads above still need the list.
  inputs.extraProjects = std::move(extras);
  return inputs;
}

}  // namespace vorlix
