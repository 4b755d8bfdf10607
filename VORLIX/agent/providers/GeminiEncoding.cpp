// The conversation as Gemini contents and the tools as function
// declarations, with schemas rewritten to the subset the interface accepts.

#include <algorithm>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "agent/providers/GeminiClient.h"
#include "agent/tools/images/AgentToolImageAttachment.h"
#include "base/AsciiText.h"

namespace vorlix {
namespace {

using nlohmann::json;
using AgentToolImageAttachment::Encoded;

// Gemini 3 refuses an earlier call without a signature unless told to skip the check.
constexpr std::string_view kSkipSignatureCheck = "skip_thought_signature_validator";
constexpr std::string_view kToolImagesNotice = "Image(s) attached from the preceding tool result.";

json inlineImagePart(const Encoded& image) {
  return json::object({{"inlineData", json::object({{"mimeType", image.mediaType}, {"data", image.base64}})}});
}

json argumentsOf(const AnthropicToolUseBlock& use) {
  if (use.decodedInput) return *use.decodedInput;
  json parsed = json::parse(use.inputJSON, nullptr, false);
  return parsed.is_object() ? parsed : json::object();
}

// One message's parts, and the images its tool results carried.
class ContentsEncoder {
 public:
  ContentsEncoder(bool supportsVision, bool isGemini3, const GeminiThoughtSignatures& signatures)
      : supportsVision_(supportsVision), isGemini3_(isGemini3), signatures_(signatures) {}

  void append(const AnthropicMessage& message, json& contents) {
    json parts = json::array();
    std::vector<Encoded> images;
    for (const AnthropicContentBlock& block : message.blocks) {
      std::visit([&](const auto& each) { encode(each, parts, images); }, block);
    }
    if (parts.empty()) return;
    contents.push_back(
        json::object({{"role", message.role == AgentRole::assistant ? "model" : "user"}, {"parts", std::move(parts)}}));
    if (images.empty()) return;
    json imageParts = json::array({json::object({{"text", kToolImagesNotice}})});
    for (const Encoded& image : images) imageParts.push_back(inlineImagePart(image));
    contents.push_back(json::object({{"role", "user"}, {"parts", std::move(imageParts)}}));
  }

 private:
  void encode(const AnthropicTextBlock& block, json& parts, std::vector<Encoded>&) {
    if (!block.text.empty()) parts.push_back(json::object({{"text", block.text}}));
  }

  void encode(const AnthropicToolUseBlock& block, json& parts, std::vector<Encoded>&) {
    toolNames_.insert_or_assign(block.id, block.name);
    json part = json::object({{"functionCall", json::object({{"name", block.name}, {"args", argumentsOf(block)}})}});
    if (std::optional<std::string> signature = signatures_.lookup(block.id)) {
      part["thoughtSignature"] = std::move(*signature);
    } else if (isGemini3_) {
      part["thoughtSignature"] = kSkipSignatureCheck;
    }
    parts.push_back(std::move(part));
  }

  void encode(const AnthropicToolResultBlock& block, json& parts, std::vector<Encoded>& images) {
    const auto name = toolNames_.find(block.toolUseId);
    parts.push_back(json::object(
        {{"functionResponse", json::object({{"name", name != toolNames_.end() ? name->second : "tool"},
                                            {"response", json::object({{"content", block.content}})}})}}));
    if (!supportsVision_) return;
    for (const std::string& path : block.imagePaths) {
      if (std::optional<Encoded> image = AgentToolImageAttachment::loadInlineImage(path)) {
        images.push_back(std::move(*image));
      }
    }
  }

  void encode(const AnthropicImageBlock& block, json& parts, std::vector<Encoded>&) {
    if (!supportsVision_) return;
    if (std::optional<Encoded> image = AgentToolImageAttachment::loadInlineImage(block.path)) {
      parts.push_back(inlineImagePart(*image));
    }
  }

  const bool supportsVision_;
  const bool isGemini3_;
  const GeminiThoughtSignatures& signatures_;
  // Call id to tool name, across the whole conversation.
  std::unordered_map<std::string, std::string> toolNames_;
};

// A list of type names becomes its first that is not "null", made nullable
// when "null" was among them; an empty list is a string.
void foldTypeList(json& schema) {
  json& type = schema["type"];
  if (!std::ranges::all_of(type, [](const json& entry) { return entry.is_string(); })) return;
  if (type.empty()) {
    type = "string";
    return;
  }
  const auto isNull = [](const json& entry) { return asciiLowercased(entry.get_ref<const std::string&>()) == "null"; };
  const auto first = std::ranges::find_if_not(type, isNull);
  const bool nullable = std::ranges::any_of(type, isNull);
  type = first != type.end() ? json(*first) : json(type.front());
  if (nullable) schema["nullable"] = true;
}

}  // namespace

json GeminiClient::contentsJSON(std::span<const AnthropicMessage> messages, bool supportsVision, bool isGemini3,
                                const GeminiThoughtSignatures& signatures) {
  json contents = json::array();
  ContentsEncoder encoder(supportsVision, isGemini3, signatures);
  for (const AnthropicMessage& message : messages) encoder.append(message, contents);
  return contents;
}

json GeminiClient::functionDeclaration(const AnthropicToolDef& tool) {
  return json::object(
      {{"name", tool.name}, {"description", tool.description}, {"parameters", schemaForGemini(tool.inputSchema)}});
}

const std::set<std::string, std::less<>>& GeminiClient::allowedSchemaKeys() {
  static const std::set<std::string, std::less<>> keys = {
      "type",      "format",   "title",         "description",   "nullable",  "enum",      "properties", "required",
      "propertyOrdering", "items", "anyOf",     "minItems",      "maxItems",  "minProperties", "maxProperties",
      "minLength", "maxLength", "pattern",      "minimum",       "maximum",   "default",   "example"};
  return keys;
}

json GeminiClient::schemaForGemini(const json& schema) {
  json rewritten = json::object();
  if (!schema.is_object()) return rewritten;
  for (const auto& [key, value] : schema.items()) {
    if (allowedSchemaKeys().contains(key)) rewritten[key] = value;
  }
  if (rewritten.contains("type") && rewritten["type"].is_array()) foldTypeList(rewritten);
  if (auto properties = rewritten.find("properties"); properties != rewritten.end() && properties->is_object()) {
    for (json& property : *properties) {
      if (property.is_object()) property = schemaForGemini(property);
    }
  }
  if (auto items = rewritten.find("items"); items != rewritten.end() && items->is_object()) {
    *items = schemaForGemini(*items);
  }
  if (auto anyOf = rewritten.find("anyOf"); anyOf != rewritten.end() && anyOf->is_array()) {
    for (json& alternative : *anyOf) {
      if (alternative.is_object()) alternative = schemaForGemini(alternative);
    }
  }
  return rewritten;
}

}  // namespace vorlix
