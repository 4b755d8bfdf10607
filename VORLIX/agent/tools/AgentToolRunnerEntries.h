#pragma once

// The runner's own registry entries: the terminal, queue, shell, context
// and sub-agent tools. A tool whose body is not in this build answers that
// it is not available.

#include "agent/tools/AgentToolRunner.h"

namespace vorlix::AgentToolRunnerEntries {

AgentToolRunner::EntryTable ownEntries();

}  // namespace vorlix::AgentToolRunnerEntries
