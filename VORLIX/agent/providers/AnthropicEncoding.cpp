// Messages as the Messages interface takes them back: reasoning blocks
// and native reply parts exactly as produced, images inline, tool-call ids
// in the interface's character set.

#include <algorithm>
#include <set>

#include "agent/providers/AnthropicClient.h"
#include "agent/tools/images/AgentToolImageAttachment.h"
#include "base/Overloaded.h"
#include "base/TrimmedText.h"
#include "base/UserCharacters.h"
#include "base/Utf8.h"
#include "net/JsonLineReader.h"

namespace vorlix {
namespace {

using nlohmann::json;

json textPart(std::string_view text) { return json::object({{"type", "text"}, {"text", text}}); }

// Gives nothing when the image cannot be loaded. Callers then leave the part out instead of
// failing the whole message.
std::optional<json> imagePart(const std::string& path) {
  const auto image = AgentToolImageAttachment::loadInlineImage(path);
  if (!image) return std::nullopt;
  return json::object(
      {{"type", "image"},
       {"source", json::object({{"type", "base64"}, {"media_type", image->mediaType}, {"data", image->base64}})}});
}

// Redacted data wins over a signature: a block with both goes back as redacted_thinking with the
// data alone. Empty strings count as absent, and a block with neither is dropped, since there is
// nothing to vouch for its text.
std::optional<json> reasoningPart(const AgentThinkingBlock& block) {
  if (block.redactedData && !block.redactedData->empty()) {
    return json::object({{"type", "redacted_thinking"}, {"data", *block.redactedData}});
  }
  if (block.signature && !block.signature->empty()) {
    return json::object({{"type", "thinking"}, {"thinking", block.text}, {"signature", *block.signature}});
  }
  return std::nullopt;
}

// The object decoded earlier is preferred over the text. Parsing is told not to throw, so a text
// such as "not json" comes back as discarded and is sent as an empty object.
json toolInput(const AnthropicToolUseBlock& call) {
  if (call.decodedInput) return *call.decodedInput;
  json parsed = json::parse(call.inputJSON, nullptr, false);
  return parsed.is_discarded() ? json::object() : parsed;
}

// The result stays a plain string unless at least one image loads. Only then does it become an
// array, text first and images in path order, with an empty text left out.
json toolResultContent(const AnthropicToolResultBlock& result) {
  json images = json::array();
  for (const std::string& path : result.imagePaths) {
    if (std::optional<json> part = imagePart(path)) images.push_back(std::move(*part));
  }
  if (images.empty()) return result.content;
  json content = json::array();
  if (!result.content.empty()) content.push_back(textPart(result.content));
  for (json& part : images) content.push_back(std::move(part));
  return content;
}

// A position taken into the text, in whole UTF-16 units.
std::size_t clamped(std::int64_t position, std::size_t length) {
  // With a length of 8, -4 becomes 0 and 99 becomes 8. A stray offset thus still falls on a cut,
  // and the server block placed there is not lost.
  return static_cast<std::size_t>(std::clamp<std::int64_t>(position, 0, static_cast<std::int64_t>(length)));
}

}  // namespace

// Replaces by user-perceived character, not by byte, so a two-byte letter gives one underscore:
// "call:1/ä" becomes "call_1__". Calls and results both pass their ids through here, so a pair
// that matched before still matches.
std::string AnthropicClient::sanitizedToolUseID(std::string_view id) {
  std::string sanitized;
  for (const std::string_view character : userCharacters(id)) {
    const bool allowed = character.size() == 1 && toolUseIDAlphabet.find(character.front()) != std::string_view::npos;
    sanitized += allowed ? character : std::string_view("_");
  }
  return sanitized.empty() ? std::string("toolu_empty") : sanitized;
}

// Rebuilds the order of the reply's parts from its flat text. The text is cut at each break,
// server block and citation start; at each cut the server blocks go first, in stored order, then
// the segment up to the next cut.
std::vector<json> AnthropicClient::nativeContentParts(const AgentNativeReply& native) {
  const std::size_t length = utf16Length(native.text);
  // A set keeps the cuts sorted and merges equal ones. Both ends are in from the start, so an
  // empty text has the single cut 0 and can still carry server blocks.
  std::set<std::size_t> cuts = {0, length};
  for (const std::int64_t position : native.textBreaks) cuts.insert(clamped(position, length));
  for (const AgentServerBlock& block : native.serverBlocks) cuts.insert(clamped(block.textOffset, length));
  for (const AgentCitation& citation : native.citations) cuts.insert(clamped(citation.textStart, length));

  std::vector<json> parts;
  for (auto cut = cuts.begin(); cut != cuts.end(); ++cut) {
    for (const AgentServerBlock& block : native.serverBlocks) {
      // Clamped just as when the cuts were collected; the raw offset might equal none of them.
      if (clamped(block.textOffset, length) != *cut) continue;
      if (std::optional<json> object = StreamingHTTP::parseJSONObject(block.json)) parts.push_back(std::move(*object));
    }
    const auto next = std::next(cut);
    // The last cut is the end of the text: server blocks can stand there, but no segment follows
    // it.
    if (next == cuts.end()) break;
    // A cut inside a surrogate pair falls back to the pair's start.
    const std::string_view segment = utf16Slice(native.text, *cut, *next);
    json citations = json::array();
    for (const AgentCitation& citation : native.citations) {
      if (clamped(citation.textStart, length) != *cut) continue;
      if (std::optional<json> object = StreamingHTTP::parseJSONObject(citation.json)) {
        citations.push_back(std::move(*object));
      }
    }
    // Drops whitespace left between blocks, such as the "\n\n" around a search, but keeps a blank
    // segment that carries citations.
    if (citations.empty() && !trimmedNonEmpty(segment)) continue;
    json part = textPart(segment);
    if (!citations.empty()) part["citations"] = std::move(citations);
    parts.push_back(std::move(part));
  }
  return parts;
}

std::optional<json> AnthropicClient::contentBlocksJSON(const AnthropicContentBlock& block,
                                                       const AnthropicMessage& message) {
  return std::visit(Overloaded{[&](const AnthropicTextBlock& text) -> std::optional<json> {
                                 // The native parts already hold this text, so sending the block
                                 // too would repeat it. Tool calls are not among those parts and
                                 // still go out from the blocks.
                                 if (message.role == AgentRole::assistant && message.native) return std::nullopt;
                                 return textPart(text.text);
                               },
                               [](const AnthropicToolUseBlock& call) -> std::optional<json> {
                                 return json::object({{"type", "tool_use"},
                                                      {"id", sanitizedToolUseID(call.id)},
                                                      {"name", call.name},
                                                      {"input", toolInput(call)}});
                               },
                               [](const AnthropicToolResultBlock& result) -> std::optional<json> {
                                 return json::object({{"type", "tool_result"},
                                                      {"tool_use_id", sanitizedToolUseID(result.toolUseId)},
                                                      {"content", toolResultContent(result)},
                                                      {"is_error", result.isError}});
                               },
                               [](const AnthropicImageBlock& image) { return imagePart(image.path); }},
                    block);
}

// The order is fixed: reasoning, then native parts, then the message's own blocks. Reasoning is
// sent for assistant messages alone, and only while thinking is on.
json AnthropicClient::messagesJSON(const AnthropicMessage& message, bool thinkingOn) {
  const bool assistant = message.role == AgentRole::assistant;
  json content = json::array();
  if (thinkingOn && assistant) {
    for (const AgentThinkingBlock& block : message.thinking) {
      if (std::optional<json> part = reasoningPart(block)) content.push_back(std::move(*part));
    }
  }
  if (assistant && message.native) {
    for (json& part : nativeContentParts(*message.native)) content.push_back(std::move(part));
  }
  for (const AnthropicContentBlock& block : message.blocks) {
    if (std::optional<json> part = contentBlocksJSON(block, message)) content.push_back(std::move(*part));
  }
  // A user message can end up with no parts when its only image fails to load; the notice fills
  // the gap. An assistant message keeps its empty array.
  if (content.empty() && !assistant) content.push_back(textPart(missingImageText));
  return json::object({{"role", assistant ? "assistant" : "user"}, {"content", std::move(content)}});
}

}  // namespace vorlix
