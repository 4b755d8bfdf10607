/*
 * Converts messages and tool definitions to JSON and keeps no state between calls. nativeMessages
 * puts the joined system text first, then turns each assistant message into one entry, while a
 * user message may give none, one or several, so positions in the result don't match those in the
 * input. toolJSON sends the schema through schemaForOllama, which works on a copy. addToolGuidance
 * expects a finished list, because it looks for the system entry only at the front.
 */
#include "agent/providers/OllamaClient.h"

// The conversation and its tools in the native Ollama chat form: role-tagged
// message entries, tool entries with schemas simplified for small local
// models, and the guidance that keeps those models from calling tools for a
// greeting.

#include <algorithm>
#include <string>

#include "base/TextCase.h"

namespace vorlix {

namespace {

using nlohmann::json;

json messageEntry(std::string_view role, std::string content) {
  return json::object({{"role", role}, {"content", std::move(content)}});
}

// The arguments as the model gave them; {} for input that does not parse.
json callArguments(const AnthropicToolUseBlock& use) {
  // The decoded value wins even when the text differs from it.
  if (use.decodedInput) return *use.decodedInput;
  // With exceptions turned off, bad input gives a discarded value. Valid JSON that is no object,
  // such as 7, is passed on as it is.
  json parsed = json::parse(use.inputJSON, nullptr, false);
  return parsed.is_discarded() ? json::object() : parsed;
}

// Text blocks are joined with nothing between them, unlike user text, which gets a line break. A
// message without blocks still gives an entry, with empty content.
json assistantEntry(const AnthropicMessage& message) {
  std::string content;
  json calls = json::array();
  for (const AnthropicContentBlock& block : message.blocks) {
    if (const auto* text = std::get_if<AnthropicTextBlock>(&block)) content += text->text;
    if (const auto* use = std::get_if<AnthropicToolUseBlock>(&block)) {
      calls.push_back(json::object(
          {{"id", use->id}, {"function", json::object({{"name", use->name}, {"arguments", callArguments(*use)}})}}));
    }
  }
  json encoded = messageEntry("assistant", std::move(content));
  // The key is left out entirely when there are no calls, rather than sent as an empty list.
  if (!calls.empty()) encoded["tool_calls"] = std::move(calls);
  return encoded;
}

// Tool results answer the calls; text beside them is not sent.
void appendUserEntries(const AnthropicMessage& message, std::vector<json>& entries) {
  bool anyResult = false;
  std::string text;
  // Kept apart from text.empty(), so that an empty first part still gets its line break before the
  // next one.
  bool anyText = false;
  for (const AnthropicContentBlock& block : message.blocks) {
    if (const auto* result = std::get_if<AnthropicToolResultBlock>(&block)) {
      // Results are added at once, in block order. The text has to wait for the end of the loop,
      // since a result further on would still rule it out.
      entries.push_back(
          json::object({{"role", "tool"}, {"tool_call_id", result->toolUseId}, {"content", result->content}}));
      anyResult = true;
    } else if (const auto* part = std::get_if<AnthropicTextBlock>(&block)) {
      if (anyText) text += '\n';
      text += part->text;
      anyText = true;
    }
  }
  // A message of images alone ends here without an entry.
  if (!anyResult && !text.empty()) entries.push_back(messageEntry("user", std::move(text)));
}

// A list of type names becomes one; a list holding anything else is left.
void simplifyTypeList(json& type) {
  // all_of is true for an empty list, so that case passes on to the check below. A "type" that is
  // already a single name returns here.
  if (!type.is_array() || !std::ranges::all_of(type, &json::is_string)) return;
  if (type.empty()) {
    type = "string";
    return;
  }
  const auto isNull = [](const json& name) { return lowercased(name.get_ref<const std::string&>()) == "null"; };
  const auto chosen = std::ranges::find_if_not(type, isNull);
  // If the list holds nothing but nulls, its first name is kept as written: ["NULL", "null"]
  // becomes "NULL".
  type = json(chosen != type.end() ? *chosen : type.front());
}

// Recurses into nested schemas and changes them in place. Lists under keys such as "anyOf" are not
// visited, so type lists inside them stay.
void simplifySchema(json& schema) {
  if (const auto type = schema.find("type"); type != schema.end()) simplifyTypeList(*type);
  if (const auto properties = schema.find("properties"); properties != schema.end() && properties->is_object()) {
    for (json& property : *properties) {
      // A property may also be a plain true or false, which has nothing to simplify.
      if (property.is_object()) simplifySchema(property);
    }
  }
  for (const char* key : {"items", "additionalProperties"}) {
    if (const auto inner = schema.find(key); inner != schema.end() && inner->is_object()) simplifySchema(*inner);
  }
}

}  // namespace

std::vector<nlohmann::json> OllamaClient::nativeMessages(std::span<const LLMSystemBlock> blocks,
                                                         std::span<const AnthropicMessage> messages) {
  std::vector<json> entries;
  if (std::optional<std::string> system = LLMSystemBlock::joinedText(blocks)) {
    entries.push_back(messageEntry("system", std::move(*system)));
  }
  for (const AnthropicMessage& message : messages) {
    // The order of the entries follows the order of the messages, which keeps tool results behind
    // the calls they answer.
    switch (message.role) {
      case AgentRole::assistant:
        entries.push_back(assistantEntry(message));
        break;
      case AgentRole::user:
        appendUserEntries(message, entries);
        break;
    }
  }
  return entries;
}

nlohmann::json OllamaClient::toolJSON(const AnthropicToolDef& tool) {
  return json::object({{"type", "function"},
                       {"function", json::object({{"name", tool.name},
                                                  {"description", tool.description},
                                                  {"parameters", schemaForOllama(tool.inputSchema)}})}});
}

nlohmann::json OllamaClient::schemaForOllama(const nlohmann::json& schema) {
  json simplified = schema;
  if (simplified.is_object()) simplifySchema(simplified);
  return simplified;
}

std::vector<nlohmann::json> OllamaClient::addToolGuidance(std::vector<nlohmann::json> messages) {
  // is_object comes first because value() throws on anything else. Comparing as JSON means a role
  // that is no string simply doesn't match.
  if (!messages.empty() && messages.front().is_object() && messages.front().value("role", json()) == "system") {
    if (const auto content = messages.front().find("content");
        content != messages.front().end() && content->is_string()) {
      content->get_ref<std::string&>() += "\n\n" + std::string(smallModelToolGuidance);
      return messages;
    }
  }
  // Also reached when the leading system entry has content that isn't a string; that entry then
  // stays, in second place.
  messages.insert(messages.begin(), messageEntry("system", std::string(smallModelToolGuidance)));
  return messages;
}

}  // namespace vorlix
