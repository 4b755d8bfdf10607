#pragma once

// Registry entries of given wire names that answer given results in turn,
// the last one again once they run out, and keep what each run was given.
// Registered as the last family table, so they replace any other entry of
// their names; registering a name again replaces its script. The table goes
// when this does. Main thread.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "agent/tools/AgentToolRunner.h"

namespace vorlix::testing {

class ScriptedToolEntries {
 public:
  struct Script {
    bool requiresApproval = false;
    std::vector<AgentToolRunner::Result> results;
    // Each run's invocation, in order.
    std::vector<AgentToolRunner::Invocation> runs = {};
    // The sandbox's project root each run saw.
    std::vector<std::optional<std::string>> boundRoots = {};
  };

  ScriptedToolEntries() = default;
  ~ScriptedToolEntries();
  ScriptedToolEntries(const ScriptedToolEntries&) = delete;
  ScriptedToolEntries& operator=(const ScriptedToolEntries&) = delete;

  // The script of that name, registered afresh; `results` is not empty.
  Script& set(AgentToolName name, bool requiresApproval, std::vector<AgentToolRunner::Result> results);
  const Script& script(AgentToolName name) const { return *scripts_.at(name); }

 private:
  std::map<AgentToolName, std::shared_ptr<Script>> scripts_;
};

}  // namespace vorlix::testing
