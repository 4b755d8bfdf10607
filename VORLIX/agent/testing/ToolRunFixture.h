#pragma once

// What a test of tool runs stands on: a virtual main queue, scripted
// registry entries, a recording audit log, a scrubber that redacts the word
// "SECRET", and a project directory of given projects. Everything it
// installs goes back when it goes.

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "agent/testing/RecordingAuditLog.h"
#include "agent/testing/ScriptedToolEntries.h"
#include "agent/tools/AgentToolRunner.h"
#include "base/testing/BlockingWait.h"
#include "base/testing/ManualMainQueue.h"
#include "terminal/testing/SidebarDesktop.h"

namespace vorlix::testing {

// Appends a project of that name and folder; its id.
UUID addProject(ListedProjects& projects, std::string name, std::optional<std::string> folder);

// Each "SECRET" in a text becomes "[REDACTED:fake]".
AgentSecretsScrubber::Scrubbed redactingTheWordSecret(std::string_view text);

struct ToolRunFixture {
  ToolRunFixture() { AgentToolRunner::installScrubber(redactingTheWordSecret); }
  ~ToolRunFixture() { AgentToolRunner::installScrubber(nullptr); }
  ToolRunFixture(const ToolRunFixture&) = delete;
  ToolRunFixture& operator=(const ToolRunFixture&) = delete;

  AgentToolRunner::Result execute(std::string name, std::string arguments, AgentToolContext context = {},
                                  bool skipRedaction = false) {
    return blockingWait(AgentToolRunner::execute(std::move(name), std::move(arguments), std::move(context), nullptr,
                                                 nullptr, skipRedaction),
                        queue);
  }

  ManualMainQueue queue;
  ScriptedToolEntries entries;
  RecordingAuditLog audit;
  ListedProjects projects;
};

}  // namespace vorlix::testing
