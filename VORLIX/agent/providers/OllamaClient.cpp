/*
 * Works out where an Ollama server is reached and builds the client that chats with it.
 * resolveEndpoint() takes the configured endpoint apart, drops a chat path at its end and puts it
 * together again; compatChatClient() adds "chat/completions" with requestURL() and passes the
 * result to an OpenAIClient. The class's own streamReply() and sendOnce() only report a failure,
 * so chat has to go through that other client. Model names are brought to one form separately,
 * without any use of the endpoint.
 */
#include "agent/providers/OllamaClient.h"

#include <algorithm>
#include <cctype>

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include "agent/model/AgentError.h"
#include "agent/model/AgentModel.h"
#include "agent/providers/OpenAIClient.h"
#include "agent/providers/ProviderEventStream.h"
#include "base/AsciiText.h"
#include "base/Defaults.h"
#include "base/TextCase.h"
#include "net/ServiceAddresses.h"

namespace vorlix {

namespace {

// An endpoint taken apart without a base: "scheme:", "//authority", the
// path, and the query and fragment as one tail.
struct EndpointParts {
  // All three are views into the text given to splitEndpoint(), which must outlive them. Joined in
  // order they give that text back.
  std::string_view head;
  std::string_view path;
  std::string_view tail;
};

constexpr std::string_view endpointSubDelimiters = "!$&'()*+,;=";

// "%" is let through here without a look at what follows; endpointCharactersValid() checks its two
// digits before it calls this.
bool isEndpointPathChar(char c) {
  const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                          std::string_view("-._~").find(c) != std::string_view::npos;
  return unreserved || endpointSubDelimiters.find(c) != std::string_view::npos || c == ':' || c == '@' ||
         c == '/' || c == '%';
}

bool isHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Only the characters a URL may hold, each "%" with two hex digits.
bool endpointCharactersValid(std::string_view text, std::string_view extra) {
  for (std::size_t index = 0; index < text.size(); ++index) {
    const char c = text[index];
    // The length test comes first so that the digits are never read past the end: in "%4" index +
    // 2 equals the size 2, and the text is refused.
    if (c == '%' && (index + 2 >= text.size() || !isHexDigit(text[index + 1]) || !isHexDigit(text[index + 2]))) {
      return false;
    }
    // `extra` holds what only the current part may contain: square brackets in the authority, "?"
    // and "#" in the tail. Spaces and bytes beyond ASCII fail in each part.
    if (!isEndpointPathChar(c) && extra.find(c) == std::string_view::npos) return false;
  }
  return true;
}

std::optional<EndpointParts> splitEndpoint(std::string_view text) {
  const std::size_t colon = text.find(':');
  if (colon == 0 || colon == std::string_view::npos) return std::nullopt;
  const std::string_view scheme = text.substr(0, colon);
  // The cast matters because the character functions are undefined for negative values, which a
  // plain char may have. scheme[0] exists, as a colon at position 0 was refused above.
  const bool schemeValid = std::isalpha(static_cast<unsigned char>(scheme[0])) != 0 &&
                           std::ranges::all_of(scheme, [](char c) {
                             return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '+' || c == '-' ||
                                    c == '.';
                           });
  if (!schemeValid) return std::nullopt;
  std::size_t pathStart = colon + 1;
  if (text.substr(pathStart).starts_with("//")) {
    // The search starts behind the two slashes, or they would be taken for the path. With no path
    // or tail it finds nothing, and min() turns that into the end of the text.
    pathStart = std::min(text.find_first_of("/?#", pathStart + 2), text.size());
    if (!endpointCharactersValid(text.substr(colon + 3, pathStart - colon - 3), "[]")) return std::nullopt;
  }
  const std::size_t tailStart = std::min(text.find_first_of("?#", pathStart), text.size());
  EndpointParts parts{text.substr(0, pathStart), text.substr(pathStart, tailStart - pathStart), text.substr(tailStart)};
  if (!endpointCharactersValid(parts.path, "") || !endpointCharactersValid(parts.tail, "?#")) return std::nullopt;
  return parts;
}

// `before` and `last` must be given in lower case, since only the segments are folded. The size
// check keeps the index from wrapping below zero.
bool endpointSegmentsEnd(const std::vector<std::string_view>& segments, std::string_view before,
                         std::string_view last) {
  return segments.size() >= 2 && asciiLowercased(segments[segments.size() - 2]) == before &&
         asciiLowercased(segments.back()) == last;
}

// Spaces, tabs and the other space separators; line breaks are kept.
bool isNameBlank(UChar32 c) { return c == '\t' || u_charType(c) == U_SPACE_SEPARATOR; }

// Goes by code points, not bytes, because a separator such as U+00A0 takes two bytes in UTF-8.
// Malformed bytes decode to a negative value, which isn't blank, so trimming stops there and keeps
// them.
std::string_view trimmedNameBlanks(std::string_view text) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  const auto length = static_cast<int32_t>(text.size());
  int32_t begin = 0;
  while (begin < length) {
    int32_t next = begin;
    UChar32 c = 0;
    U8_NEXT(bytes, next, length, c);
    if (!isNameBlank(c)) break;
    begin = next;
  }
  int32_t end = length;
  // The backward pass stops at `begin`, so a text of blanks only gives an empty view.
  while (end > begin) {
    int32_t previous = end;
    UChar32 c = 0;
    U8_PREV(bytes, begin, previous, c);
    if (!isNameBlank(c)) break;
    end = previous;
  }
  return text.substr(static_cast<std::size_t>(begin), static_cast<std::size_t>(end - begin));
}

}  // namespace

// `defaults` may be null, and the standard ones are used then. The pointer is needed only during
// construction and isn't kept.
OllamaClient::OllamaClient(std::string endpoint, OwnedURLSession owned, const Defaults* defaults)
    : endpoint_(std::move(endpoint)),
      owned_(std::move(owned)),
      serviceBaseURL_(remoteServiceBaseURL(defaults != nullptr ? *defaults : Defaults::standard())) {}

OllamaClient::~OllamaClient() { owned_.tearDown(); }

// An endpoint that can't be split comes back unchanged with false. Otherwise the flag tells
// whether the remaining path ends in "v1", in any letter case.
OllamaClient::ResolvedEndpoint OllamaClient::resolveEndpoint(std::string_view endpoint) {
  const auto parts = splitEndpoint(endpoint);
  if (!parts) return {std::string(endpoint), false};
  std::vector<std::string_view> segments;
  for (std::size_t from = 0; from <= parts->path.size();) {
    const std::size_t slash = std::min(parts->path.find('/', from), parts->path.size());
    // Empty segments are left out, so doubled and trailing slashes vanish from the rebuilt path
    // and can't hide a chat ending.
    if (slash > from) segments.push_back(parts->path.substr(from, slash - from));
    from = slash + 1;
  }
  // "/v1/chat/completions" shrinks to "/v1" and sets the flag, while "/api/chat" leaves no
  // segments and the flag stays false.
  if (endpointSegmentsEnd(segments, "chat", "completions") || endpointSegmentsEnd(segments, "api", "chat")) {
    segments.resize(segments.size() - 2);
  }
  std::string resolved(parts->head);
  for (const std::string_view segment : segments) resolved.append("/").append(segment);
  resolved.append(parts->tail);
  // Moving `resolved` before the last segment is read does no harm, because the segments view the
  // caller's endpoint and not this string.
  return {std::move(resolved), !segments.empty() && asciiLowercased(segments.back()) == "v1"};
}

// Exactly one slash joins the two, however many either side brings: a base ending in "/v1/" with
// "/chat/completions" gives "/v1/chat/completions".
std::string OllamaClient::requestURL(std::string_view base, std::string_view relative) {
  std::string url(base);
  while (url.ends_with('/')) url.pop_back();
  while (relative.starts_with('/')) relative.remove_prefix(1);
  return url + "/" + std::string(relative);
}

// The new client is handed this client's session, while this client calls tearDown() on its own
// handle when destroyed. Mind the order in which the two go away. The key is empty, and replies
// are attributed to Ollama through the provider override.
std::unique_ptr<OpenAIClient> OllamaClient::compatChatClient() const {
  return std::make_unique<OpenAIClient>(OpenAIClient::Configuration{
      .apiKey = {},
      .endpoint = requestURL(resolveEndpoint().resolvedEndpoint, "chat/completions"),
      .concreteModelOverride = concreteModelName_,
      .providerOverride = AgentProviderID::ollama,
      .extraHeaders = {},
      .owned = OwnedURLSession{owned_.session, false},
      .source = AgentCredentialSource::userKey,
      .defaults = nullptr,
      .serviceBaseURL = serviceBaseURL_,
  });
}

std::string OllamaClient::normalizedModelName(std::string_view name) {
  std::string normalized = lowercased(trimmedNameBlanks(name));
  const std::size_t lastSlash = normalized.rfind('/');
  // The tag is looked for only after the last slash, so a port in front isn't mistaken for one:
  // "host:5000/Llama3" becomes "host:5000/llama3:latest". A name with its own tag, such as
  // "llama3:8b", gains nothing.
  const std::size_t lastStart = lastSlash == std::string::npos ? 0 : lastSlash + 1;
  if (normalized.find(':', lastStart) == std::string::npos) normalized += ":latest";
  return normalized;
}

AgentProviderID OllamaClient::providerID() const { return AgentProviderID::ollama; }

AgentCredentialSource OllamaClient::credentialSource() const { return AgentCredentialSource::userKey; }

// The failure travels inside the stream, so a caller meets it where it handles other stream errors
// and not as an exception.
ProviderEventStream OllamaClient::streamReply(const AgentModel& /*model*/, const std::vector<LLMSystemBlock>& /*blocks*/,
                                              const std::vector<AnthropicToolDef>& /*tools*/,
                                              const std::vector<AnthropicMessage>& /*messages*/,
                                              int /*maxOutputTokens*/, int /*thinkingBudget*/, bool /*thinkingOff*/) {
  return providerEventStream([](const ProviderEventContinuation&) -> std::expected<void, AgentFailure> {
    return std::unexpected(AgentFailure(AgentError(AgentError::Other{std::string(chatUnavailable)})));
  });
}

// Parameters are taken by value, so the coroutine holds its own copies and none can dangle if it
// runs after the caller's statement has ended.
Task<std::expected<std::string, AgentFailure>> OllamaClient::sendOnce(AgentModel /*model*/, std::string /*system*/,
                                                                      std::string /*user*/, int /*maxOutputTokens*/) {
  co_return std::unexpected(AgentFailure(AgentError(AgentError::Other{std::string(chatUnavailable)})));
}

}  // namespace vorlix
