/*
 * Turns a conversation handed over from outside into what a stored chat needs: a stable id hashed
 * from its key, a title from its first telling line, and a message list merged with the stored
 * one. The three functions share no state, and the same input gives the same result. Line breaks
 * are found by code point, while lengths and extensions are measured in user characters.
 */
#include "agent/model/ImportedConversation.h"

#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <string>

#include "base/TrimmedText.h"
#include "base/UnicodeNormalization.h"
#include "base/UserCharacters.h"
#include "base/Utf8.h"

namespace vorlix {

namespace {

constexpr std::string_view imported_session_prefix = "vorlix.imported-session:";

bool isNewline(char32_t c) { return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029; }

// The first line with anything in it; the whole text when there is none.
std::string_view firstNonEmptyLine(std::string_view text) {
  // `start` is the first byte of the current line, so a break at `start` means an empty line. In
  // "\n\nab\nc" it moves 0, 1, 2, and the break at 4 returns "ab".
  std::size_t start = 0;
  for (std::size_t at = 0; at < text.size();) {
    const Utf8Scalar scalar = decodeUtf8Scalar(text, at);
    if (isNewline(scalar.value)) {
      if (at > start) return text.substr(start, at - start);
      start = at + scalar.length;
    }
    at += scalar.length;
  }
  return start < text.size() ? text.substr(start) : text;
}

// Points into `messages`, and is null only for an empty list. A text of spaces counts as text
// here, so its title ends up as the fallback.
const AgentMessage* titleMessage(const std::vector<AgentMessage>& messages) {
  const auto user = std::ranges::find_if(
      messages, [](const AgentMessage& message) { return message.role == AgentRole::user && !message.text.empty(); });
  if (user != messages.end()) return &*user;
  return messages.empty() ? nullptr : &messages.front();
}

// `text` begins with `prefix`, both normalised, and the cut falls between
// two of the text's own characters.
bool extendsByWholeCharacters(const std::string& text, const std::string& prefix) {
  // A plain byte prefix would accept "q" before "q" with a combining accent, but the first user
  // character of that text is the accented pair, so the two differ.
  const std::size_t characters = userCharacters(prefix).size();
  return firstUserCharacters(text, characters) == prefix;
}

bool continues(const AgentMessage& stored, const AgentMessage& incoming, bool lastStored) {
  if (stored.role != incoming.role) return false;
  const std::string storedText = nfc(stored.text), incomingText = nfc(incoming.text);
  return storedText == incomingText || (lastStored && extendsByWholeCharacters(incomingText, storedText));
}

}  // namespace

UUID importedSessionID(std::string_view key) {
  std::string named(imported_session_prefix);
  named += key;
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int length = 0;
  EVP_Digest(named.data(), named.size(), digest.data(), &length, EVP_sha256(), nullptr);
  UUID::Bytes bytes{};
  std::copy_n(digest.begin(), bytes.size(), bytes.begin());
  // Only the high bits are replaced: 0xFA becomes 0x5A here, and 0xE1 becomes 0xA1 in the variant
  // byte below.
  bytes[6] = std::uint8_t(0x50 | (bytes[6] & 0x0F));
  bytes[8] = std::uint8_t(0x80 | (bytes[8] & 0x3F));
  return UUID(bytes);
}

std::string importedConversationTitle(const std::vector<AgentMessage>& messages) {
  const AgentMessage* picked = titleMessage(messages);
  if (picked == nullptr) return std::string(importedConversationFallbackTitle);
  const std::string_view line = trimming(firstNonEmptyLine(picked->text), isWhiteSpace);
  if (line.empty()) return std::string(importedConversationFallbackTitle);
  const std::string_view cut = firstUserCharacters(line, importedConversationTitleLength);
  // Equal sizes mean nothing was cut, so 60 characters stay bare and 61 become 60 plus the mark.
  return cut.size() == line.size() ? std::string(line) : std::string(cut) + "…";
}

std::vector<AgentMessage> reconcileImportedMessages(const std::vector<AgentMessage>& stored,
                                                    const std::vector<AgentMessage>& incoming) {
  std::vector<AgentMessage> result = incoming;
  const std::size_t common = std::min(stored.size(), incoming.size());
  for (std::size_t i = 0; i < common; ++i) {
    // The first mismatch ends the matching, so later positions stay incoming even where their
    // texts agree.
    if (!continues(stored[i], incoming[i], i + 1 == stored.size())) break;
    result[i] = stored[i];
    result[i].text = incoming[i].text;
  }
  return result;
}

}  // namespace vorlix
