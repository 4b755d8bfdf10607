/*
 * Keeps a non-owning pointer to the installed session store; shared() returns null until install()
 * sets one.
 */
#include "terminal/agents/AgentSessionStore.h"

namespace vorlix {

namespace {

AgentSessionStore* installed_session_store = nullptr;

}  // namespace

AgentSessionStore* AgentSessionStore::shared() { return installed_session_store; }

void AgentSessionStore::install(AgentSessionStore* store) { installed_session_store = store; }

}  // namespace vorlix
