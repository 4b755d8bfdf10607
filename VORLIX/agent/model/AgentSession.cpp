/*
 * Converts chats and their index entries to and from JSON, and works out what a chat has cost. The
 * JSON library finds these overloads by argument type, so decoding a session decodes its meta,
 * which in turn decodes its origin and scope, and a throw at any depth ends the whole decode.
 * Writer and reader spell out the same key names separately, so a field has to be added or renamed
 * in both.
 */
#include "agent/model/AgentSession.h"

#include "agent/model/RecordFields.h"

namespace vorlix {

using namespace record_fields;

void to_json(nlohmann::json& json, AgentSessionOrigin origin) {
  json = origin == AgentSessionOrigin::native ? "native" : "external";
}

// The match is exact, so "Native" fails just as "imported" does. On failure the origin passed in
// is left as it was.
void from_json(const nlohmann::json& json, AgentSessionOrigin& origin) {
  const std::string raw = Value<std::string>::read(json);
  if (raw == "native") {
    origin = AgentSessionOrigin::native;
  } else if (raw == "external") {
    origin = AgentSessionOrigin::external;
  } else {
    // Throws the library's own type error, so that an unknown name fails a decode in the same way
    // as a value of the wrong type.
    throw nlohmann::json::type_error::create(302, "no origin is named \"" + raw + "\"", &json);
  }
}

// Optionals without a value leave no key behind: an entry that has no origin is written without
// "origin", not with null. Plain fields are written whatever their value, so "stuck" appears even
// when false.
void to_json(nlohmann::json& json, const AgentSessionMeta& meta) {
  json = nlohmann::json::object();
  put(json, "id", meta.id);
  put(json, "title", meta.title);
  put(json, "projectId", meta.projectId);
  put(json, "model", meta.model);
  put(json, "createdAt", meta.createdAt);
  put(json, "updatedAt", meta.updatedAt);
  put(json, "messageCount", meta.messageCount);
  put(json, "archived", meta.archived);
  put(json, "forkedFromSessionId", meta.forkedFromSessionId);
  put(json, "forkedFromMessageId", meta.forkedFromMessageId);
  put(json, "toolModelOverride", meta.toolModelOverride);
  put(json, "autoRouteEnabled", meta.autoRouteEnabled);
  put(json, "thinkingBudgetOverride", meta.thinkingBudgetOverride);
  put(json, "personaId", meta.personaId);
  put(json, "stuck", meta.stuck);
  put(json, "contextScope", meta.contextScope);
  put(json, "queuedPrompts", meta.queuedPrompts);
  put(json, "origin", meta.origin);
  put(json, "externalId", meta.externalId);
  put(json, "externalSource", meta.externalSource);
  put(json, "harnessModelId", meta.harnessModelId);
  put(json, "harnessContextWindow", meta.harnessContextWindow);
  put(json, "webSearchEnabled", meta.webSearchEnabled);
  put(json, "loadedToolNames", meta.loadedToolNames);
}

// Fields are assigned one by one, so a throw part way leaves meta half filled; the caller must
// discard it then.
void from_json(const nlohmann::json& json, AgentSessionMeta& meta) {
  requireObject(json);
  meta.id = required<UUID>(json, "id");
  meta.title = required<std::string>(json, "title");
  meta.projectId = optional<UUID>(json, "projectId");
  meta.model = required<AgentModel>(json, "model");
  meta.createdAt = required<Date>(json, "createdAt");
  meta.updatedAt = required<Date>(json, "updatedAt");
  meta.messageCount = required<std::int64_t>(json, "messageCount");
  meta.archived = required<bool>(json, "archived");
  meta.forkedFromSessionId = optional<UUID>(json, "forkedFromSessionId");
  meta.forkedFromMessageId = optional<UUID>(json, "forkedFromMessageId");
  meta.toolModelOverride = optional<AgentModel>(json, "toolModelOverride");
  meta.autoRouteEnabled = optional<bool>(json, "autoRouteEnabled");
  meta.thinkingBudgetOverride = optional<std::int64_t>(json, "thinkingBudgetOverride");
  meta.personaId = optional<std::string>(json, "personaId");
  meta.stuck = orDefault(json, "stuck", false);
  meta.contextScope = optional<AgentSessionContextScope>(json, "contextScope");
  // This list and the session's own are stored under separate keys and read independently. Nothing
  // here brings the two into line, so code that changes one queue has to set the other as well.
  meta.queuedPrompts = optional<std::vector<QueuedPrompt>>(json, "queuedPrompts");
  meta.origin = optional<AgentSessionOrigin>(json, "origin");
  meta.externalId = optional<std::string>(json, "externalId");
  meta.externalSource = optional<std::string>(json, "externalSource");
  meta.harnessModelId = optional<std::string>(json, "harnessModelId");
  meta.harnessContextWindow = optional<std::int64_t>(json, "harnessContextWindow");
  meta.webSearchEnabled = optional<bool>(json, "webSearchEnabled");
  meta.loadedToolNames = optional<std::vector<std::string>>(json, "loadedToolNames");
}

void to_json(nlohmann::json& json, const AgentSession& session) {
  json = nlohmann::json::object();
  put(json, "meta", session.meta);
  put(json, "messages", session.messages);
  put(json, "usage", session.usage);
  put(json, "summary", session.summary);
  put(json, "queuedPrompts", session.queuedPrompts);
}

void from_json(const nlohmann::json& json, AgentSession& session) {
  requireObject(json);
  session.meta = required<AgentSessionMeta>(json, "meta");
  session.messages = required<std::vector<AgentMessage>>(json, "messages");
  session.usage = required<AgentTokenUsage>(json, "usage");
  // An empty summary is a value and stays distinct from a missing one, which reads as nullopt.
  session.summary = optional<std::string>(json, "summary");
  session.queuedPrompts = optional<std::vector<QueuedPrompt>>(json, "queuedPrompts");
}

double sessionCostUSD(const AgentSession& session) {
  const AgentTokenUsage& usage = session.usage;
  // Tests for presence, not for a positive amount, so a kept cost of 0 is still used and does not
  // fall back to the list price.
  if (usage.costUSD) {
    // The kept cost leaves out web searches, so they are added here, a missing count as 0: 2.0
    // kept and 7 searches at 0.01 make 2.07.
    return *usage.costUSD + static_cast<double>(usage.webSearches.value_or(0)) * AgentTokenUsage::webSearchPriceUSD;
  }
  // The list price already includes the searches: a million tokens each way at 3 and 15 plus 7
  // searches gives 18.07. Adding them again here would count them twice.
  return AgentTokenUsage::listPriceUSD(usage, session.meta.model);
}

}  // namespace vorlix
