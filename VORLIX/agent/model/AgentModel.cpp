/*
 * Derives what can be told about a model from its id alone: a provider, a display name and a
 * badge, which `synthesized` gathers into a full entry for an id outside the catalogue. The name
 * helpers share one splitter that yields no empty pieces. In JSON a model is only its storage key,
 * so reading one goes back through the catalogue lookup.
 */
#include "agent/model/AgentModel.h"

#include <unicode/uchar.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "agent/model/RecordFields.h"
#include "base/TextCase.h"
#include "base/UserCharacters.h"
#include "base/Utf8.h"

namespace vorlix {

namespace {

// The pieces of `text` between the separators, empty ones dropped.
std::vector<std::string_view> pieces(std::string_view text, std::string_view separators) {
  // Runs once more when `start` equals the size, which handles a trailing separator: "gpt-" gives
  // "gpt", then an empty piece at 4 that is dropped, and `start` becomes 5 and ends the loop.
  std::vector<std::string_view> found;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find_first_of(separators, start), text.size());
    if (end > start) found.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return found;
}

// The last non-empty "/" piece: an OpenRouter id's model name.
std::string_view modelName(std::string_view id) {
  // "vendor/name/" gives "name"; an id that is empty or all slashes has no pieces and is returned
  // whole.
  const std::vector<std::string_view> parts = pieces(id, "/");
  return parts.empty() ? id : parts.back();
}

// Asks ICU for the numeric type, so digits of other scripts count too. The word must not be empty,
// which `pieces` ensures.
bool startsWithNumber(std::string_view word) {
  const auto first = static_cast<UChar32>(decodeUtf8Scalar(word, 0).value);
  return u_getIntPropertyValue(first, UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}

}  // namespace

std::string AgentModel::qualifiedKey() const { return std::string(provider.rawValue()) + ":" + rawValue; }

AgentProviderID AgentModel::providerFromID(std::string_view id) {
  const std::string lower = lowercased(id);
  // The slash is tested before the prefixes, so "openai/gpt-5" belongs to OpenRouter while "gpt-5"
  // goes on to OpenAI.
  if (lower.find('/') != std::string::npos) return AgentProviderID::openrouter;
  if (lower.starts_with("claude")) return AgentProviderID::anthropic;
  for (const std::string_view prefix : {"gpt", "o1", "o3", "o4"}) {
    if (lower.starts_with(prefix)) return AgentProviderID::openai;
  }
  if (lower.starts_with("gemini")) return AgentProviderID::gemini;
  return AgentProviderID::ollama;
}

std::string AgentModel::displayNameFromID(std::string_view id) {
  std::string words;
  // "openai/gpt-5-mini" loses its vendor, splits into "gpt", "5" and "mini", and becomes "Gpt 5
  // Mini".
  for (const std::string_view word : pieces(modelName(id), ":- ")) {
    if (!words.empty()) words += ' ';
    if (startsWithNumber(word)) {
      words += word;
      continue;
    }
    // The length is in bytes, so a first letter of several bytes is raised whole; the rest of the
    // word keeps its case.
    const std::size_t first = decodeUtf8Scalar(word, 0).length;
    words += uppercased(word.substr(0, first));
    words += word.substr(first);
  }
  return words;
}

std::string AgentModel::shortLabelFromID(std::string_view id) {
  const std::string_view name = modelName(id);
  const std::vector<std::string_view> parts = pieces(name, "-:");
  // "claude-sonnet-4-6" gives "CLAUDE" and "mistral:7b" gives "MISTRA"; a name made only of
  // separators is cut as it stands.
  return uppercased(firstUserCharacters(parts.empty() ? name : parts.front(), 6));
}

AgentModel AgentModel::synthesized(std::string_view id, AgentProviderID provider) {
  return AgentModel{.rawValue = std::string(id),
                    .provider = provider,
                    .displayName = displayNameFromID(id),
                    .contextWindow = 32'768,
                    .inputPricePerMTokens = 0,
                    .outputPricePerMTokens = 0,
                    .supportsVision = false,
                    .isFrontierClass = false,
                    .isLightClass = false,
                    .shortLabel = shortLabelFromID(id),
                    .cacheReadOverride = std::nullopt,
                    .cacheWriteOverride = std::nullopt,
                    .maxOutputTokens = std::nullopt};
}

void to_json(nlohmann::json& json, const AgentModel& model) { json = model.storageKey(); }

void from_json(const nlohmann::json& json, AgentModel& model) {
  model = AgentModel::fromStorageKey(record_fields::Value<std::string>::read(json));
}

}  // namespace vorlix
