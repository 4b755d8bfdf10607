/*
 * Reads a turn from JSON into provider-neutral records and writes stream events back as JSON. The
 * request reader walks the system, tools and messages arrays in order and hands each entry to a
 * converter, which in turn converts nested parts such as blocks and native replies. Required keys
 * are read so that a missing one throws; optional ones take a default or stay unset. The facts
 * about the model stay apart in the request until they are laid over a model.
 */
#include "vorlix-provider-request.h"

#include <array>
#include <string>
#include <string_view>

#include "base/Overloaded.h"

namespace {

using nlohmann::json;
using namespace vorlix;

// The fallback covers a missing key and nothing else: a key that is present with null or another
// type goes through get and throws. T is deduced from the fallback, so calls with a literal such
// as "" name std::string themselves.
template <class T>
T valueOr(const json& object, const char* key, T fallback) {
  return object.contains(key) ? object.at(key).get<T>() : fallback;
}

LLMSystemBlock systemBlock(const json& entry) {
  LLMSystemBlock block{entry.at("text").get<std::string>(), valueOr(entry, "cacheable", false), std::nullopt};
  // Without this key the block has no chat context. With "off" it has one whose search mode is
  // off, so the two cases stay distinct.
  if (entry.contains("webSearch")) {
    const json& search = entry.at("webSearch");
    LLMChatContext chat;
    // Anything other than "off" must be an object with maxUses: {"maxUses": 3} gives the native
    // mode with 3, and another text throws at the lookup.
    chat.webSearch = search == "off" ? AgentWebSearchMode::off()
                                     : AgentWebSearchMode::anthropicNative(search.at("maxUses").get<int>());
    block.chat = chat;
  }
  return block;
}

AnthropicToolDef toolDefinition(const json& entry) {
  static constexpr std::array<std::pair<std::string_view, AnthropicToolDef::Loading>, 3> kLoadings = {{
      {"eager", AnthropicToolDef::Loading::eager},
      {"deferred", AnthropicToolDef::Loading::deferred},
      {"deferredLoaded", AnthropicToolDef::Loading::deferredLoaded},
  }};
  // Starts as eager because the record needs a loading at once; the name looked up below then
  // replaces it.
  AnthropicToolDef tool{entry.at("name").get<std::string>(), valueOr<std::string>(entry, "description", ""),
                        valueOr(entry, "inputSchema", json::object()), AnthropicToolDef::Loading::eager};
  const std::string loading = valueOr<std::string>(entry, "loading", "eager");
  // The projection compares the first half of each pair with the text, so "deferred" stops at the
  // second entry. An unknown name reaches the end and throws, where a silent default would hide a
  // misspelling.
  const auto found =
      std::ranges::find(kLoadings, loading, &std::pair<std::string_view, AnthropicToolDef::Loading>::first);
  if (found == kLoadings.end()) throw std::invalid_argument("unknown loading " + loading);
  tool.loading = found->second;
  return tool;
}

// The type is tested name by name, and an unknown one throws std::invalid_argument.
AnthropicContentBlock contentBlock(const json& entry) {
  const std::string type = entry.at("type").get<std::string>();
  if (type == "text") return AnthropicTextBlock{entry.at("text").get<std::string>()};
  if (type == "toolUse") {
    // inputJSON is JSON held as text: a nested object here would throw in get. When it is left
    // out, the text "{}" stands for a call without arguments.
    return AnthropicToolUseBlock{entry.at("id").get<std::string>(), entry.at("name").get<std::string>(),
                                 valueOr<std::string>(entry, "inputJSON", "{}"), std::nullopt};
  }
  if (type == "toolResult") {
    return AnthropicToolResultBlock{entry.at("toolUseId").get<std::string>(),
                                    valueOr<std::string>(entry, "content", ""), valueOr(entry, "isError", false),
                                    valueOr(entry, "imagePaths", std::vector<std::string>())};
  }
  if (type == "image") return AnthropicImageBlock{entry.at("path").get<std::string>()};
  throw std::invalid_argument("unknown block type " + type);
}

// Each part may be missing and is then empty, so "native": {} still makes a reply, unlike a
// message without the key.
AgentNativeReply nativeReply(const json& entry) {
  return AgentNativeReply{valueOr<std::string>(entry, "text", ""),
                          valueOr(entry, "serverBlocks", std::vector<AgentServerBlock>()),
                          valueOr(entry, "citations", std::vector<AgentCitation>()),
                          valueOr(entry, "textBreaks", std::vector<std::int64_t>())};
}

AnthropicMessage message(const json& entry) {
  const std::string role = entry.at("role").get<std::string>();
  // This check has to come first: the conditional below turns every role other than "user" into
  // assistant.
  if (role != "user" && role != "assistant") throw std::invalid_argument("unknown role " + role);
  AnthropicMessage made{role == "user" ? AgentRole::user : AgentRole::assistant,
                        {},
                        valueOr(entry, "thinking", std::vector<AgentThinkingBlock>()),
                        std::nullopt};
  // The blocks key is required, though its array may be empty. Blocks keep the order of the file.
  for (const json& block : entry.at("blocks")) made.blocks.push_back(contentBlock(block));
  if (entry.contains("native")) made.native = nativeReply(entry.at("native"));
  return made;
}

json orNull(const std::optional<std::string>& text) { return text ? json(*text) : json(nullptr); }

// The three usage events share this form and differ in the event name alone.
json usageJSON(const char* name, const LLMUsage& usage) {
  return {{"event", name},
          {"input", usage.input},
          {"output", usage.output},
          {"cacheRead", usage.cacheRead},
          {"cacheCreation", usage.cacheCreation},
          {"reasoning", usage.reasoning}};
}

// Gives one of three shapes: null without a reason, an object holding the text for "other", or
// else the case's name.
json reasonJSON(const std::optional<CanonicalStopReason>& reason) {
  // Indexed by the reason's numeric value, so the names must stand in the order of the
  // enumerators: value 1 prints "endTurn". The index is not bounds-checked, so a new case needs
  // its name here as well. The "other" entry holds its place and is not printed from the table.
  static constexpr std::array<std::string_view, 8> kCases = {"other",        "endTurn",   "toolUse",  "maxTokens",
                                                             "stopSequence", "pauseTurn", "canceled", "error"};
  if (!reason) return nullptr;
  if (reason->value() == CanonicalStopReason::other) return {{"other", reason->otherText()}};
  return kCases[reason->value()];
}

}  // namespace

ProviderRequest ProviderRequest::fromJSON(const json& json) {
  ProviderRequest request;
  // The parameter hides the type's name, hence auto for the entries. json::array() still means the
  // type, because a name before :: is not looked up among variables. A missing array reads as an
  // empty one.
  for (const auto& entry : json.value("system", json::array())) request.blocks.push_back(systemBlock(entry));
  for (const auto& entry : json.value("tools", json::array())) request.tools.push_back(toolDefinition(entry));
  for (const auto& entry : json.value("messages", json::array())) request.messages.push_back(message(entry));
  // The one required key at the top level; without it the lookup throws.
  request.maxTokens = json.at("maxTokens").get<int>();
  // These three stay unset when the file leaves them out, which keeps "not given" apart from 0 or
  // false.
  if (json.contains("thinkingBudget")) request.thinkingBudget = json.at("thinkingBudget").get<int>();
  if (json.contains("supportsVision")) request.supportsVision = json.at("supportsVision").get<bool>();
  if (json.contains("contextWindow")) request.contextWindow = json.at("contextWindow").get<std::int64_t>();
  return request;
}

AgentModel ProviderRequest::applied(AgentModel model) const {
  // Tests whether a value was given, not the value itself, so a false in the file does override a
  // true in the model. Fields that were not given keep what the model had; the caller's model is
  // untouched, being passed by value.
  if (supportsVision) model.supportsVision = *supportsVision;
  if (contextWindow) model.contextWindow = *contextWindow;
  return model;
}

// Each alternative needs a handler, or the visit does not compile. The handlers that return a
// braced list name json as their return type, since a lambda cannot deduce one from braces and the
// visit needs the same type from all of them.
json eventJSON(const AnthropicStreamEvent& event) {
  using namespace stream_event;
  return std::visit(
      Overloaded{
          [](const TextDelta& e) -> json {
            return {{"event", "textDelta"}, {"text", e.text}};
          },
          [](const ToolUse& e) -> json {
            return {{"event", "toolUse"}, {"id", e.id}, {"name", e.name}, {"inputJSON", e.inputJSON}};
          },
          [](const MessageStopped& e) -> json {
            return {{"event", "messageStopped"}, {"reason", reasonJSON(e.reason)}};
          },
          [](const Usage& e) { return usageJSON("usage", e.usage); },
          [](const UsageRequest& e) { return usageJSON("usageRequest", e.usage); },
          [](const ModelReported& e) -> json {
            return {{"event", "modelReported"}, {"id", e.id}};
          },
          [](const UsageCumulative& e) { return usageJSON("usageCumulative", e.usage); },
          [](const Notice& e) -> json {
            return {{"event", "notice"}, {"text", e.text}};
          },
          [](const Thinking& e) -> json {
            return {{"event", "thinking"},
                    {"text", e.block.text},
                    {"signature", orNull(e.block.signature)},
                    {"redactedData", orNull(e.block.redactedData)}};
          },
          [](const ContextWindowReported& e) -> json {
            return {{"event", "contextWindowReported"}, {"tokens", e.tokens}};
          },
          [](const HarnessToolStarted& e) -> json {
            return {{"event", "harnessToolStarted"}, {"id", e.id}, {"name", e.name}, {"inputJSON", e.inputJSON}};
          },
          [](const HarnessToolFinished& e) -> json {
            return {{"event", "harnessToolFinished"}, {"id", e.id}, {"isError", e.isError}, {"output", e.output}};
          },
          [](const ReportedCost& e) -> json {
            return {{"event", "reportedCost"},
                    {"usd", e.usd ? json(*e.usd) : json(nullptr)},
                    {"subscription", e.subscription ? json(*e.subscription) : json(nullptr)}};
          },
          [](const ServerBlock& e) -> json {
            return {{"event", "serverBlock"}, {"type", e.block.type}, {"json", e.block.json}};
          },
          [](const Citation& e) -> json {
            return {{"event", "citation"}, {"json", e.citation.json}, {"url", e.citation.url}};
          },
          [](const WebSearchRequests& e) -> json {
            return {{"event", "webSearchRequests"}, {"count", e.count}};
          },
          [](const TextBlockStarted&) -> json {
            return {{"event", "textBlockStarted"}};
          }},
      event);
}
