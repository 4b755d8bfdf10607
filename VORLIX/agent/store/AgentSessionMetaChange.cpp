/*
 * Replays one edit of a chat's meta onto another copy of the same chat, field by field: a value
 * that differs between before and after is taken from after, the rest stay as the target has them.
 */
#include "agent/store/AgentSessionStore.h"

namespace vorlix {

namespace {

// The fields a change carries over, in the order they are taken.
template <class... Fields>
void copyAltered(AgentSessionMeta& meta, const AgentSessionMeta& before, const AgentSessionMeta& after,
                 Fields... fields) {
  ((before.*fields != after.*fields ? void(meta.*fields = after.*fields) : void()), ...);
}

}  // namespace

// With title "A" before and "B" after and the model equal in both, a target whose model was
// changed meanwhile keeps that model and gets title "B".
void AgentSessionStore::MetaChange::apply(AgentSessionMeta& meta) const {
  // An edit of another chat leaves the target untouched.
  if (meta.id != after.id) return;
  // A field missing from this list is not carried: updatedAt and messageCount are absent, so the
  // target keeps its own.
  copyAltered(meta, before, after, &AgentSessionMeta::title, &AgentSessionMeta::projectId, &AgentSessionMeta::model,
              &AgentSessionMeta::createdAt, &AgentSessionMeta::archived, &AgentSessionMeta::forkedFromSessionId,
              &AgentSessionMeta::forkedFromMessageId, &AgentSessionMeta::toolModelOverride,
              &AgentSessionMeta::autoRouteEnabled, &AgentSessionMeta::thinkingBudgetOverride,
              &AgentSessionMeta::personaId, &AgentSessionMeta::stuck, &AgentSessionMeta::contextScope,
              &AgentSessionMeta::origin, &AgentSessionMeta::externalId, &AgentSessionMeta::externalSource,
              &AgentSessionMeta::harnessModelId, &AgentSessionMeta::harnessContextWindow,
              &AgentSessionMeta::webSearchEnabled, &AgentSessionMeta::loadedToolNames);
}

}  // namespace vorlix
