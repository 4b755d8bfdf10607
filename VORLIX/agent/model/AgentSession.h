#pragma once

// A chat as its file holds it: its index entry, its messages, its token and
// cost totals, the summary that stands for compacted messages and the
// prompts waiting in its queue. One message that fails to decode fails the
// whole chat; the session store decides what becomes of it.
//
// The index entry's seven keys "id", "title", "model", "createdAt",
// "updatedAt", "messageCount" and "archived" are required; "stuck" reads
// false when missing; every other key may be missing. Null reads as
// missing; a present key of the wrong type fails the entry, an optional
// one too.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "agent/model/AgentMessage.h"
#include "agent/model/AgentModel.h"
#include "agent/model/AgentSessionContextScope.h"
#include "agent/model/AgentTokenUsage.h"
#include "agent/model/QueuedPrompt.h"
#include "base/Date.h"
#include "base/UUID.h"

namespace vorlix {

// Where a chat came from: made here, or saved into the system from outside.
enum class AgentSessionOrigin : std::uint8_t { native, external };

void to_json(nlohmann::json& json, AgentSessionOrigin origin);
void from_json(const nlohmann::json& json, AgentSessionOrigin& origin);

struct AgentSessionMeta {
  UUID id;
  std::string title;
  std::optional<UUID> projectId = std::nullopt;
  AgentModel model;
  Date createdAt;
  // Set by each save unless the caller keeps it.
  Date updatedAt;
  std::int64_t messageCount = 0;
  bool archived = false;
  // A branched chat's source chat and the message it was branched at.
  std::optional<UUID> forkedFromSessionId = std::nullopt;
  std::optional<UUID> forkedFromMessageId = std::nullopt;
  std::optional<AgentModel> toolModelOverride = std::nullopt;
  // Absent: routing is on when the project names a small model.
  std::optional<bool> autoRouteEnabled = std::nullopt;
  std::optional<std::int64_t> thinkingBudgetOverride = std::nullopt;
  std::optional<std::string> personaId = std::nullopt;
  // Stuck to the top of the chat list.
  bool stuck = false;
  // Absent: the default scope.
  std::optional<AgentSessionContextScope> contextScope = std::nullopt;
  // The chat's queue, kept in the index so that queues are known without
  // opening chat files.
  std::optional<std::vector<QueuedPrompt>> queuedPrompts = std::nullopt;
  // Absent reads as native.
  std::optional<AgentSessionOrigin> origin = std::nullopt;
  // A conversation saved from outside: the caller's id for it and its source.
  std::optional<std::string> externalId = std::nullopt;
  std::optional<std::string> externalSource = std::nullopt;
  // What an outside command-line back end reported of its model.
  std::optional<std::string> harnessModelId = std::nullopt;
  std::optional<std::int64_t> harnessContextWindow = std::nullopt;
  // Absent: the user default decides.
  std::optional<bool> webSearchEnabled = std::nullopt;
  // Tools loaded on demand beyond the core set, in the order found.
  std::optional<std::vector<std::string>> loadedToolNames = std::nullopt;

  friend bool operator==(const AgentSessionMeta&, const AgentSessionMeta&) = default;
};

void to_json(nlohmann::json& json, const AgentSessionMeta& meta);
void from_json(const nlohmann::json& json, AgentSessionMeta& meta);

struct AgentSession {
  AgentSessionMeta meta;
  std::vector<AgentMessage> messages = {};
  AgentTokenUsage usage = {};
  std::optional<std::string> summary = std::nullopt;
  std::optional<std::vector<QueuedPrompt>> queuedPrompts = std::nullopt;

  friend bool operator==(const AgentSession&, const AgentSession&) = default;
};

void to_json(nlohmann::json& json, const AgentSession& session);
void from_json(const nlohmann::json& json, AgentSession& session);

// The chat's cost as shown and checked against the session cap: the kept
// cost plus its web searches, or without a kept cost the list price of its
// totals at the model it runs on now.
double sessionCostUSD(const AgentSession& session);

}  // namespace vorlix
