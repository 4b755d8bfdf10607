#include "vorlix-provider-request.h"

#include <cstdio>
#include <cstdlib>

#include "base/Overloaded.h"

namespace {

using nlohmann::json;
using namespace vorlix;

// Reading stops at the first member of the wrong type.
struct BadRequest {
  std::string what;
};

const json& field(const json& object, const char* key) {
  if (!object.is_object() || !object.contains(key)) throw BadRequest{std::string("missing \"") + key + "\""};
  return object.at(key);
}

template <class T>
T value(const json& object, const char* key) {
  try {
    return field(object, key).get<T>();
  } catch (const json::exception&) {
    throw BadRequest{std::string("\"") + key + "\" has the wrong type"};
  }
}

template <class T>
T valueOr(const json& object, const char* key, T fallback) {
  return object.is_object() && object.contains(key) ? value<T>(object, key) : fallback;
}

template <class T>
std::optional<T> optionalValue(const json& object, const char* key) {
  if (!object.is_object() || !object.contains(key) || object.at(key).is_null()) return std::nullopt;
  return value<T>(object, key);
}

const json& list(const json& object, const char* key) {
  static const json none = json::array();
  if (!object.contains(key)) return none;
  const json& found = object.at(key);
  if (!found.is_array()) throw BadRequest{std::string("\"") + key + "\" is not a list"};
  return found;
}

LLMSystemBlock systemBlock(const json& entry) {
  LLMSystemBlock block{value<std::string>(entry, "text"), valueOr(entry, "cacheable", false), std::nullopt};
  if (!entry.contains("webSearch")) return block;
  const json& search = entry.at("webSearch");
  LLMChatContext context;
  context.webSearch = search == "off" ? AgentWebSearchMode::off()
                                      : AgentWebSearchMode::anthropicNative(value<int>(search, "maxUses"));
  block.chat = context;
  return block;
}

AnthropicToolDef toolDef(const json& entry) {
  const std::string loading = valueOr<std::string>(entry, "loading", "eager");
  using Loading = AnthropicToolDef::Loading;
  if (loading != "eager" && loading != "deferred" && loading != "deferredLoaded") throw BadRequest{"unknown loading"};
  return AnthropicToolDef{value<std::string>(entry, "name"), valueOr<std::string>(entry, "description", ""),
                          valueOr(entry, "inputSchema", json::object()),
                          loading == "eager" ? Loading::eager
                                             : (loading == "deferred" ? Loading::deferred : Loading::deferredLoaded)};
}

AnthropicContentBlock contentBlock(const json& entry) {
  const std::string type = value<std::string>(entry, "type");
  if (type == "text") return AnthropicTextBlock{value<std::string>(entry, "text")};
  if (type == "toolUse") {
    return AnthropicToolUseBlock{value<std::string>(entry, "id"), value<std::string>(entry, "name"),
                                 valueOr<std::string>(entry, "inputJSON", ""), std::nullopt};
  }
  if (type == "toolResult") {
    return AnthropicToolResultBlock{value<std::string>(entry, "toolUseId"), valueOr<std::string>(entry, "content", ""),
                                    valueOr(entry, "isError", false),
                                    valueOr(entry, "imagePaths", std::vector<std::string>{})};
  }
  if (type == "image") return AnthropicImageBlock{value<std::string>(entry, "path")};
  throw BadRequest{"unknown block type " + type};
}

AgentNativeReply nativeReply(const json& entry) {
  AgentNativeReply native;
  native.text = valueOr<std::string>(entry, "text", "");
  for (const json& block : list(entry, "serverBlocks")) {
    native.serverBlocks.push_back({value<std::string>(block, "type"), value<std::string>(block, "json"),
                                   valueOr<std::int64_t>(block, "textOffset", 0)});
  }
  for (const json& citation : list(entry, "citations")) {
    native.citations.push_back({value<std::string>(citation, "json"), valueOr<std::int64_t>(citation, "textStart", 0),
                                value<std::string>(citation, "url"), optionalValue<std::string>(citation, "title"),
                                optionalValue<std::string>(citation, "citedText")});
  }
  native.textBreaks = valueOr(entry, "textBreaks", std::vector<std::int64_t>{});
  return native;
}

AnthropicMessage message(const json& entry) {
  const std::string role = value<std::string>(entry, "role");
  if (role != "user" && role != "assistant") throw BadRequest{"unknown role " + role};
  AnthropicMessage message{role == "user" ? AgentRole::user : AgentRole::assistant, {}, {}, std::nullopt};
  for (const json& block : list(entry, "blocks")) message.blocks.push_back(contentBlock(block));
  for (const json& thinking : list(entry, "thinking")) {
    message.thinking.push_back({valueOr<std::string>(thinking, "text", ""),
                                optionalValue<std::string>(thinking, "signature"),
                                optionalValue<std::string>(thinking, "redactedData")});
  }
  if (entry.contains("native")) message.native = nativeReply(entry.at("native"));
  return message;
}

json usageForm(std::string_view name, const LLMUsage& usage) {
  return json::object({{"event", name},
                       {"input", usage.input},
                       {"output", usage.output},
                       {"cacheRead", usage.cacheRead},
                       {"cacheCreation", usage.cacheCreation},
                       {"reasoning", usage.reasoning}});
}

json optionalForm(const auto& value) { return value ? json(*value) : json(nullptr); }

json reasonForm(const std::optional<CanonicalStopReason>& reason) {
  if (!reason) return nullptr;
  if (reason->value() == CanonicalStopReason::other) return json::object({{"other", reason->otherText()}});
  static constexpr const char* names[] = {"other",        "endTurn",   "toolUse",  "maxTokens",
                                          "stopSequence", "pauseTurn", "canceled", "error"};
  return names[reason->value()];
}

}  // namespace

std::optional<ProviderRequest> readProviderRequest(const std::string& text) {
  const json file = json::parse(text, nullptr, false);
  try {
    if (!file.is_object()) throw BadRequest{"not a JSON object"};
    ProviderRequest request;
    for (const json& entry : list(file, "system")) request.system.push_back(systemBlock(entry));
    for (const json& entry : list(file, "tools")) request.tools.push_back(toolDef(entry));
    for (const json& entry : list(file, "messages")) request.messages.push_back(message(entry));
    request.maxTokens = value<int>(file, "maxTokens");
    request.thinkingBudget = valueOr(file, "thinkingBudget", 0);
    request.supportsVision = optionalValue<bool>(file, "supportsVision");
    request.contextWindow = optionalValue<std::int64_t>(file, "contextWindow");
    return request;
  } catch (const BadRequest& bad) {
    std::fprintf(stderr, "vorlix-provider: the request file is not a request: %s\n", bad.what.c_str());
    return std::nullopt;
  }
}

nlohmann::json eventForm(const AnthropicStreamEvent& event) {
  using namespace stream_event;
  return std::visit(
      Overloaded{
          [](const TextDelta& e) { return json::object({{"event", "textDelta"}, {"text", e.text}}); },
          [](const ToolUse& e) {
            return json::object({{"event", "toolUse"}, {"id", e.id}, {"name", e.name}, {"inputJSON", e.inputJSON}});
          },
          [](const MessageStopped& e) { return json::object({{"event", "messageStopped"}, {"reason", reasonForm(e.reason)}}); },
          [](const Usage& e) { return usageForm("usage", e.usage); },
          [](const UsageRequest& e) { return usageForm("usageRequest", e.usage); },
          [](const ModelReported& e) { return json::object({{"event", "modelReported"}, {"id", e.id}}); },
          [](const UsageCumulative& e) { return usageForm("usageCumulative", e.usage); },
          [](const Notice& e) { return json::object({{"event", "notice"}, {"text", e.text}}); },
          [](const Thinking& e) {
            return json::object({{"event", "thinking"},
                                 {"text", e.block.text},
                                 {"signature", optionalForm(e.block.signature)},
                                 {"redactedData", optionalForm(e.block.redactedData)}});
          },
          [](const ContextWindowReported& e) {
            return json::object({{"event", "contextWindowReported"}, {"tokens", e.tokens}});
          },
          [](const HarnessToolStarted& e) {
            return json::object(
                {{"event", "harnessToolStarted"}, {"id", e.id}, {"name", e.name}, {"inputJSON", e.inputJSON}});
          },
          [](const HarnessToolFinished& e) {
            return json::object(
                {{"event", "harnessToolFinished"}, {"id", e.id}, {"isError", e.isError}, {"output", e.output}});
          },
          [](const ReportedCost& e) {
            return json::object(
                {{"event", "reportedCost"}, {"usd", optionalForm(e.usd)}, {"subscription", optionalForm(e.subscription)}});
          },
          [](const ServerBlock& e) {
            return json::object({{"event", "serverBlock"}, {"type", e.block.type}, {"json", e.block.json}});
          },
          [](const Citation& e) {
            return json::object({{"event", "citation"}, {"json", e.citation.json}, {"url", e.citation.url}});
          },
          [](const WebSearchRequests& e) { return json::object({{"event", "webSearchRequests"}, {"count", e.count}}); },
          [](const TextBlockStarted&) { return json::object({{"event", "textBlockStarted"}}); }},
      event);
}

nlohmann::json errorForm(const StreamFailure& failure) {
  if (const auto* transport = std::get_if<TransportError>(&failure)) {
    return {{"kind", "transport"}, {"code", static_cast<int>(transport->code)}, {"message", transport->message}};
  }
  return {{"kind", "canceled"}, {"message", "canceled"}};
}

nlohmann::json errorForm(const AgentFailure& failure) {
  const std::string message = failure.description();
  return std::visit(
      Overloaded{[&](const AgentError& error) -> json {
                   if (const auto* http = std::get_if<AgentError::Http>(&error.value())) {
                     return {{"kind", "http"}, {"status", http->status}, {"message", http->body}};
                   }
                   if (std::holds_alternative<AgentError::Decoding>(error.value())) {
                     return {{"kind", "decoding"}, {"message", message}};
                   }
                   if (std::holds_alternative<AgentError::Canceled>(error.value())) {
                     return {{"kind", "canceled"}, {"message", message}};
                   }
                   return {{"kind", "other"}, {"message", message}};
                 },
                 [](const TransportError& error) { return errorForm(StreamFailure(error)); },
                 [&](const AgentFailure::Canceled&) -> json { return {{"kind", "canceled"}, {"message", message}}; },
                 [&](const AgentFailure::Other&) -> json { return {{"kind", "other"}, {"message", message}}; }},
      failure.value());
}

int printLine(const nlohmann::json& value) {
  std::printf("%s\n", value.dump(-1, ' ', false, json::error_handler_t::replace).c_str());
  std::fflush(stdout);
  return 0;
}

RunDefaults::RunDefaults(const std::optional<std::string>& serviceBase) {
  char folder_template[] = "/tmp/vorlix-provider-XXXXXX";
  const char* made = ::mkdtemp(folder_template);
  if (made == nullptr) {
    std::perror("vorlix-provider: mkdtemp");
    std::exit(1);
  }
  folder_ = made;
  defaults_.emplace(folder_, queue_);
  if (serviceBase) defaults_->set("vorlix.remote.baseURL", *serviceBase);
}

RunDefaults::~RunDefaults() {
  defaults_.reset();
  // Only the folder this run made.
  if (folder_.string().starts_with("/tmp/vorlix-provider-")) std::filesystem::remove_all(folder_);
}
