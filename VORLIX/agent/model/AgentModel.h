#pragma once

// One entry of the model catalogue: who serves a model, what the user sees
// of it, its context size and its list prices. The catalogue is the
// built-in table plus the entries registered while the application runs
// (the OpenRouter list, models the user typed in), searched in that order,
// so a built-in row wins over a registered one with its id. Lookups and
// registrations may run on any thread: each lookup searches a snapshot of
// the registered list, taken whole, before or after any edit.
//
// Two models are equal, and hash alike, by id and provider alone. A model
// is coded as one JSON string, its storage key.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "agent/providers/AgentProviderID.h"

namespace vorlix {

struct AgentModel {
  // The id the provider knows; for OpenRouter a vendor and a model joined
  // by "/".
  std::string rawValue;
  AgentProviderID provider = AgentProviderID::anthropic;
  std::string displayName;
  std::int64_t contextWindow = 0;
  // US dollars per million tokens.
  double inputPricePerMTokens = 0;
  double outputPricePerMTokens = 0;
  bool supportsVision = false;
  // A strong model, which provider defaults prefer.
  bool isFrontierClass = false;
  // A cheap, fast model for side work.
  bool isLightClass = false;
  // A short upper-case badge.
  std::string shortLabel;
  // Per million cache tokens; absent: derived from the input price.
  std::optional<double> cacheReadOverride;
  std::optional<double> cacheWriteOverride;
  std::optional<std::int64_t> maxOutputTokens;

  friend bool operator==(const AgentModel& a, const AgentModel& b) {
    return a.rawValue == b.rawValue && a.provider == b.provider;
  }

  // "openai:gpt-5": the key of per-model settings and the model's identity
  // in lists.
  std::string qualifiedKey() const;
  // A built-in row's id alone ("claude-sonnet-4-6"), any other model's
  // provider, "::" and id.
  std::string storageKey() const;
  // Never fails: an id the catalogue does not know gives a synthesized
  // entry, of the provider named before "::" or else inferred from the id.
  static AgentModel fromStorageKey(std::string_view text);

  static std::span<const AgentModel> builtInModels();
  // Built-in rows that per-provider lists leave out, still found by id.
  static std::span<const AgentModel> unlistedModels();

  // The first entry with this exact id, of any provider.
  static std::optional<AgentModel> find(std::string_view id);
  static std::optional<AgentModel> findForProvider(AgentProviderID provider, std::string_view id);
  static bool isCatalogued(const AgentModel& model);
  // The provider's entries in catalogue order, without the unlisted ones.
  static std::vector<AgentModel> models(AgentProviderID provider);
  // The provider's first frontier model, else its first; for OpenRouter its
  // Claude Sonnet 4.6 entry, or a fixed one while none is registered.
  static std::optional<AgentModel> defaultModel(AgentProviderID provider);

  // Derivations for ids the catalogue does not know.
  static AgentProviderID providerFromID(std::string_view id);
  static std::string displayNameFromID(std::string_view id);
  static std::string shortLabelFromID(std::string_view id);
  // The entry made for an unknown id: its derived names, a 32,768-token
  // window, no prices.
  static AgentModel synthesized(std::string_view id, AgentProviderID provider);

  // The context window of a model name a command-line back end reports,
  // matched against the hosted models' ids without a date suffix.
  static std::optional<std::int64_t> contextWindowForName(std::string_view name);

  // Drops every registered entry of the provider, then appends `models`.
  static void replaceDynamicModels(AgentProviderID provider, std::vector<AgentModel> models);
  // Replaces in place the registered entry of each model's id and
  // provider, or appends the model.
  static void upsertDynamicModels(const std::vector<AgentModel>& models);
};

void to_json(nlohmann::json& json, const AgentModel& model);
void from_json(const nlohmann::json& json, AgentModel& model);

}  // namespace vorlix

template <>
struct std::hash<vorlix::AgentModel> {
  std::size_t operator()(const vorlix::AgentModel& model) const noexcept {
    return std::hash<std::string>()(model.rawValue) * 31 + std::hash<vorlix::AgentProviderID>()(model.provider);
  }
};
