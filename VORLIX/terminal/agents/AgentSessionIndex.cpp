/*
 * Keeps a non-owning pointer to the installed chat index, null until install() sets one.
 */
#include "terminal/agents/AgentSessionIndex.h"

namespace vorlix {

namespace {

AgentSessionIndex* installed_session_index = nullptr;

}  // namespace

AgentSessionIndex* AgentSessionIndex::shared() { return installed_session_index; }

void AgentSessionIndex::install(AgentSessionIndex* index) { installed_session_index = index; }

}  // namespace vorlix
