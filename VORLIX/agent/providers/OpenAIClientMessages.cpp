// The conversation as Chat Completions entries: tool calls travel on
// assistant entries, each tool result is a "tool" entry of its own, and
// since a tool entry cannot carry an image, a result's images follow its
// tool entries in one user entry.

#include <utility>

#include "agent/providers/OpenAIClient.h"
#include "agent/tools/images/AgentToolImageAttachment.h"
#include "base/UserCharacters.h"

namespace vorlix {

// Named rather than anonymous: the module compiles its files together.
namespace openai_entries {

using nlohmann::json;
using AgentToolImageAttachment::Encoded;

constexpr std::size_t kMaxCallIDLength = 40;
constexpr std::string_view kToolImagesText = "Image(s) attached from the preceding tool result.";

json textPart(std::string_view text) { return json::object({{"type", "text"}, {"text", text}}); }

json imagePart(const Encoded& image) {
  return json::object(
      {{"type", "image_url"},
       {"image_url", json::object({{"url", "data:" + image.mediaType + ";base64," + image.base64}})}});
}

json userEntry(json content) { return json::object({{"role", "user"}, {"content", std::move(content)}}); }

void appendImage(std::vector<Encoded>& images, const std::string& path) {
  if (std::optional<Encoded> image = AgentToolImageAttachment::loadInlineImage(path)) {
    images.push_back(std::move(*image));
  }
}

json assistantEntry(const AnthropicMessage& message) {
  std::string text;
  json calls = json::array();
  for (const AnthropicContentBlock& block : message.blocks) {
    if (const auto* part = std::get_if<AnthropicTextBlock>(&block)) text += part->text;
    if (const auto* use = std::get_if<AnthropicToolUseBlock>(&block)) {
      calls.push_back(json::object(
          {{"id", OpenAIClient::callID(use->id)},
           {"type", "function"},
           {"function", json::object({{"name", use->name},
                                      {"arguments", use->inputJSON.empty() ? std::string("{}") : use->inputJSON}})}}));
    }
  }
  json entry = json::object({{"role", "assistant"}, {"content", text.empty() ? json(nullptr) : json(text)}});
  if (!calls.empty()) entry["tool_calls"] = std::move(calls);
  return entry;
}

void appendToolResults(const AnthropicMessage& message, bool supportsVision, std::vector<json>& entries) {
  std::vector<Encoded> images;
  for (const AnthropicContentBlock& block : message.blocks) {
    const auto* result = std::get_if<AnthropicToolResultBlock>(&block);
    if (result == nullptr) continue;
    entries.push_back(json::object({{"role", "tool"},
                                    {"tool_call_id", OpenAIClient::callID(result->toolUseId)},
                                    {"content", result->content}}));
    if (!supportsVision) continue;
    for (const std::string& path : result->imagePaths) appendImage(images, path);
  }
  if (images.empty()) return;
  json parts = json::array({textPart(kToolImagesText)});
  for (const Encoded& image : images) parts.push_back(imagePart(image));
  entries.push_back(userEntry(std::move(parts)));
}

void appendUserEntry(const AnthropicMessage& message, bool supportsVision, std::vector<json>& entries) {
  std::string text;
  bool anyText = false;
  std::vector<Encoded> images;
  for (const AnthropicContentBlock& block : message.blocks) {
    if (const auto* part = std::get_if<AnthropicTextBlock>(&block)) {
      if (anyText) text += '\n';
      text += part->text;
      anyText = true;
    } else if (const auto* image = std::get_if<AnthropicImageBlock>(&block); image != nullptr && supportsVision) {
      appendImage(images, image->path);
    }
  }
  if (images.empty()) {
    if (!text.empty()) entries.push_back(userEntry(std::move(text)));
    return;
  }
  json parts = json::array();
  if (!text.empty()) parts.push_back(textPart(text));
  for (const Encoded& image : images) parts.push_back(imagePart(image));
  entries.push_back(userEntry(std::move(parts)));
}

bool holdsToolResult(const AnthropicMessage& message) {
  return std::ranges::any_of(message.blocks, [](const AnthropicContentBlock& block) {
    return std::holds_alternative<AnthropicToolResultBlock>(block);
  });
}

}  // namespace openai_entries

std::vector<nlohmann::json> OpenAIClient::messagesJSON(std::span<const LLMSystemBlock> blocks,
                                                       std::span<const AnthropicMessage> messages,
                                                       bool supportsVision) {
  std::vector<nlohmann::json> entries;
  if (std::optional<std::string> system = LLMSystemBlock::joinedText(blocks)) {
    entries.push_back(nlohmann::json::object({{"role", "system"}, {"content", std::move(*system)}}));
  }
  for (const AnthropicMessage& message : messages) {
    if (message.role == AgentRole::assistant) {
      entries.push_back(openai_entries::assistantEntry(message));
    } else if (openai_entries::holdsToolResult(message)) {
      openai_entries::appendToolResults(message, supportsVision, entries);
    } else {
      openai_entries::appendUserEntry(message, supportsVision, entries);
    }
  }
  return entries;
}

std::string OpenAIClient::callID(std::string_view id) {
  return std::string(lastUserCharacters(id, openai_entries::kMaxCallIDLength));
}

}  // namespace vorlix
