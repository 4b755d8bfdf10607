// The registry of built-in tools: the runner's own entries merged with the
// families' tables in family order, rebuilt only when a family registers
// after it was built. Tables it replaced stay alive, so that a reference to
// an entry never dangles.

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "agent/tools/AgentToolRunner.h"
#include "agent/tools/AgentToolRunnerEntries.h"
#include "base/MainThread.h"

namespace vorlix {
namespace {

struct RegistryState {
  std::mutex lock;
  std::array<AgentToolFamilyTable, agentToolFamilyCount> families;
  std::vector<std::unique_ptr<const AgentToolRunner::EntryTable>> built;
  std::atomic<const AgentToolRunner::EntryTable*> current{nullptr};
};

RegistryState& registryState() {
  static RegistryState state;
  return state;
}

AgentToolRunner::EntryTable mergedTables(const std::array<AgentToolFamilyTable, agentToolFamilyCount>& families) {
  AgentToolRunner::EntryTable entries = AgentToolRunnerEntries::ownEntries();
  for (const AgentToolFamilyTable& family : families) {
    if (!family) continue;
    for (auto& [name, entry] : family()) entries.insert_or_assign(name, std::move(entry));
  }
  return entries;
}

}  // namespace

void registerToolFamily(AgentToolFamily family, AgentToolFamilyTable table) {
  assertMainThread("registerToolFamily");
  RegistryState& state = registryState();
  const std::scoped_lock held(state.lock);
  state.families[static_cast<std::size_t>(family)] = std::move(table);
  state.current.store(nullptr, std::memory_order_release);
}

AgentToolRunner::EntryTable AgentToolRunner::buildRegistry() {
  RegistryState& state = registryState();
  const std::scoped_lock held(state.lock);
  return mergedTables(state.families);
}

const AgentToolRunner::EntryTable& AgentToolRunner::registry() {
  RegistryState& state = registryState();
  if (const EntryTable* current = state.current.load(std::memory_order_acquire)) return *current;
  const std::scoped_lock held(state.lock);
  if (const EntryTable* current = state.current.load(std::memory_order_acquire)) return *current;
  state.built.push_back(std::make_unique<const EntryTable>(mergedTables(state.families)));
  state.current.store(state.built.back().get(), std::memory_order_release);
  return *state.built.back();
}

const AgentToolRunner::Entry* AgentToolRunner::registryEntry(AgentToolName name) {
  const EntryTable& entries = registry();
  const auto found = entries.find(name);
  return found == entries.end() ? nullptr : &found->second;
}

}  // namespace vorlix
