// vorlix-agent's message, citation and model commands.

#include <fstream>
#include <iostream>
#include <optional>

#include "agent/model/AgentCitation.h"
#include "agent/model/AgentMessage.h"
#include "agent/model/AgentModel.h"
#include "agent/model/AgentReplyBlocks.h"
#include "agent/model/AgentWebSearches.h"
#include "base/SharedJSONCoders.h"
#include "vorlix-agent.h"

namespace vorlix_agent {

using nlohmann::json;
using vorlix::AgentModel;
using vorlix::AgentProviderID;

namespace {

// Takes an optional of whatever type JSON can hold; an empty one becomes null, so the key still
// shows in the answer.
json optionalJSON(const auto& value) { return value ? json(*value) : json(); }

// A message with no server blocks gives an empty list, the same as one whose blocks hold no
// search.
json searchesJSON(const vorlix::AgentMessage& message) {
  json list = json::array();
  for (const vorlix::AgentWebSearch& search : vorlix::webSearches(message.serverBlocks.value_or(
           std::vector<vorlix::AgentServerBlock>()))) {
    // Stays null when the search has no results value, which keeps it apart from a search that
    // found nothing and gives []. Each result is a pair: [title, url].
    json results;
    if (search.results) {
      results = json::array();
      for (const auto& result : *search.results) results.push_back({result.title, result.url});
    }
    list.push_back({{"id", search.id}, {"query", search.query}, {"results", results},
                    {"error", optionalJSON(search.errorCode)}});
  }
  return list;
}

// The keys that registeredEntry reads have the same names here, so a registered model can be
// compared with its entry field by field.
json modelJSON(const AgentModel& model) {
  return {{"rawValue", model.rawValue},
          {"provider", model.provider.rawValue()},
          {"displayName", model.displayName},
          {"contextWindow", model.contextWindow},
          {"input", model.inputPricePerMTokens},
          {"output", model.outputPricePerMTokens},
          {"cacheRead", optionalJSON(model.cacheReadOverride)},
          {"cacheWrite", optionalJSON(model.cacheWriteOverride)},
          {"shortLabel", model.shortLabel},
          {"maxOutputTokens", optionalJSON(model.maxOutputTokens)},
          {"qualifiedKey", model.qualifiedKey()},
          {"storageKey", model.storageKey()},
          {"catalogued", AgentModel::isCatalogued(model)}};
}

// An OpenRouter entry of a --register list; fields left out are those of
// the entry synthesized for its id.
std::optional<AgentModel> registeredEntry(const json& entry) {
  // Only "rawValue" is required, since the entry is synthesized from it. Nothing returned means it
  // is missing or not text; a wrong type in another field throws instead.
  if (!entry.is_object() || !entry.contains("rawValue") || !entry["rawValue"].is_string()) return std::nullopt;
  AgentModel model = AgentModel::synthesized(entry["rawValue"].get<std::string>(), AgentProviderID::openrouter);
  model.displayName = entry.value("displayName", model.displayName);
  model.contextWindow = entry.value("contextWindow", model.contextWindow);
  // A price left out is 0 and is not taken from the synthesized entry.
  model.inputPricePerMTokens = entry.value("input", 0.0);
  model.outputPricePerMTokens = entry.value("output", 0.0);
  model.shortLabel = entry.value("shortLabel", model.shortLabel);
  // The overrides are set only when their key is there. A null counts as there and throws, as it
  // is not a number.
  if (entry.contains("cacheRead")) model.cacheReadOverride = entry["cacheRead"].get<double>();
  if (entry.contains("cacheWrite")) model.cacheWriteOverride = entry["cacheWrite"].get<double>();
  if (entry.contains("maxOutputTokens")) model.maxOutputTokens = entry["maxOutputTokens"].get<std::int64_t>();
  return model;
}

// Returns the problem as text, or nothing when the list was registered.
std::optional<std::string> registerList(std::string_view path) {
  std::ifstream file{std::string(path)};
  const json list = json::parse(file, nullptr, false);
  if (!file || !list.is_array()) return "cannot read a JSON list from " + std::string(path);
  std::vector<AgentModel> models;
  for (const json& entry : list) {
    std::optional<AgentModel> model;
    // The JSON library throws on a field of the wrong type; caught here, it becomes a message like
    // the other problems.
    try {
      model = registeredEntry(entry);
    } catch (const json::exception& failure) {
      return std::string("a registered entry: ") + failure.what();
    }
    if (!model) return "a registered entry has no \"rawValue\" text";
    models.push_back(std::move(*model));
  }
  // Reached only once every entry has been read, so a bad entry leaves the models registered
  // before as they were.
  AgentModel::replaceDynamicModels(AgentProviderID::openrouter, std::move(models));
  return std::nullopt;
}

}  // namespace

int message(const Args& args) {
  // The command word is checked before standard input is read, so a wrong one fails at once and
  // doesn't wait for input.
  if (args.size() != 1 || (args[0] != "decode" && args[0] != "blocks" && args[0] != "searches")) return badUsage();
  const vorlix::Expected<vorlix::AgentMessage> decoded =
      vorlix::sharedISO8601Decoder.decode<vorlix::AgentMessage>(standardInput());
  if (!decoded) return failed(decoded.error().message);
  if (args[0] == "blocks") {
    return printed({{"content", vorlix::rebuildContentBlocks(*decoded)},
                    {"thinking", vorlix::replayableThinking(*decoded)}});
  }
  if (args[0] == "searches") return printed(searchesJSON(*decoded));
  const vorlix::Expected<std::string> encoded = vorlix::sharedISO8601Encoder.encode(*decoded);
  if (!encoded) return failed(encoded.error().message);
  // The encoder's text goes out as it is, so that its key order and number forms can be seen;
  // parsing it into a JSON value first could change them.
  std::cout << *encoded << '\n';
  return 0;
}

int citation(const Args& args) {
  if (!args.empty()) return badUsage();
  // Bad JSON doesn't throw here; it gives a discarded value, and the command fails if no citation
  // comes of it.
  const json object = json::parse(standardInput(), nullptr, false);
  const std::optional<vorlix::AgentCitation> made = vorlix::AgentCitation::fromProviderCitation(object);
  if (!made) return failed("no citation");
  return printed(*made);
}

int model(const Args& all) {
  // A copy, because the --register words are cut off the front: `--register FILE model list
  // openrouter` goes on as `model list openrouter`.
  Args args = all;
  if (args.size() >= 2 && args[0] == "--register") {
    // Registered before any lookup, so that the commands below see the added models.
    if (const std::optional<std::string> problem = registerList(args[1])) return failed(*problem);
    args.erase(args.begin(), args.begin() + 2);
  }
  if (args.size() != 3 || args[0] != "model") return badUsage();
  const std::string_view command = args[1];
  const std::string_view operand = args[2];
  // These two take a storage key or a model name as operand, so they must be answered before the
  // operand is read as a provider.
  if (command == "decode") return printed(modelJSON(AgentModel::fromStorageKey(operand)));
  if (command == "window") return printed({{"window", optionalJSON(AgentModel::contextWindowForName(operand))}});
  // The provider is checked before the command word, so when both are unknown it is the provider
  // that is reported.
  const std::optional<AgentProviderID> provider = AgentProviderID::fromRaw(operand);
  if (!provider) return failed("no provider is named \"" + std::string(operand) + "\"");
  if (command == "list") {
    json ids = json::array();
    for (const AgentModel& listed : AgentModel::models(*provider)) ids.push_back(listed.rawValue);
    return printed({{"models", ids}});
  }
  if (command == "default") {
    const std::optional<AgentModel> chosen = AgentModel::defaultModel(*provider);
    // A provider without a default model prints null and still succeeds.
    return chosen ? printed(modelJSON(*chosen)) : printed(json());
  }
  return badUsage();
}

}  // namespace vorlix_agent
