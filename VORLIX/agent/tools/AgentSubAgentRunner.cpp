/*
 * Holds one pointer without owning it; a later install replaces the earlier runner, and null
 * removes it.
 */
#include "agent/tools/AgentSubAgentRunner.h"

namespace vorlix {
namespace {

AgentSubAgentRunner* installed_runner = nullptr;

}  // namespace

AgentSubAgentRunner* AgentSubAgentRunner::installed() { return installed_runner; }

void AgentSubAgentRunner::install(AgentSubAgentRunner* runner) { installed_runner = runner; }

}  // namespace vorlix
