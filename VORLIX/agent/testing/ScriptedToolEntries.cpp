/*
 * Keeps one shared script per tool name and registers a table whose entries run it. Each change
 * registers the whole table again with a copy of the map, while the scripts themselves stay
 * shared, so runs show up in the script that set() returned.
 */
#include "agent/testing/ScriptedToolEntries.h"

#include <algorithm>
#include <utility>

#include "agent/safety/files/AgentSandbox.h"

namespace vorlix::testing {
namespace {

Task<AgentToolRunner::Result> answer(std::shared_ptr<ScriptedToolEntries::Script> script,
                                     AgentToolRunner::Invocation invocation) {
  // The root is read here, during the run, because the binding may differ once the run is over.
  script->boundRoots.push_back(AgentSandbox::boundProjectRoot.get());
  script->runs.push_back(std::move(invocation));
  // This run is already in the list, so with two results the third run gives min(3, 2) - 1 = 1,
  // the last one.
  const std::size_t turn = std::min(script->runs.size(), script->results.size()) - 1;
  co_return script->results[turn];
}

}  // namespace

ScriptedToolEntries::~ScriptedToolEntries() { registerToolFamily(AgentToolFamily::paneMesh, nullptr); }

ScriptedToolEntries::Script& ScriptedToolEntries::set(AgentToolName name, bool requiresApproval,
                                                      std::vector<AgentToolRunner::Result> results) {
  auto script = std::make_shared<Script>(Script{.requiresApproval = requiresApproval, .results = std::move(results)});
  scripts_.insert_or_assign(name, script);
  std::map<AgentToolName, std::shared_ptr<Script>> scripts = scripts_;
  registerToolFamily(AgentToolFamily::paneMesh, [scripts = std::move(scripts)] {
    AgentToolRunner::EntryTable entries;
    for (const auto& [tool, held] : scripts) {
      AgentToolRunner::Entry entry;
      entry.displayName = std::string(wireName(tool));
      entry.requiresApproval = held->requiresApproval;
      entry.run = [held](AgentToolRunner::Invocation invocation) { return answer(held, std::move(invocation)); };
      entries.emplace(tool, std::move(entry));
    }
    return entries;
  });
  return *script;
}

}  // namespace vorlix::testing
