/*
 * Turns archive modes into their stored texts and back through one table, and makes one-line
 * titles by walking a text in user characters. Counting and cutting work on those characters and
 * not on bytes, so a cut never parts a letter from its combining marks.
 */
#include "base/ConversationArchive.h"

#include <array>
#include <utility>
#include <vector>

#include "base/UserCharacters.h"
#include "base/Utf8.h"

namespace vorlix {

namespace {

constexpr std::array<std::pair<ConversationArchiveMode, std::string_view>, 3> raw_values{{
    {ConversationArchiveMode::off, "off"},
    {ConversationArchiveMode::local, "local"},
    {ConversationArchiveMode::cloud, "cloud"},
}};

constexpr std::string_view ellipsis = "\u2026";

// A character of white space: one whose every code point is, as "\r\n".
bool isBlank(std::string_view character) {
  for (std::size_t at = 0; at < character.size();) {
    const Utf8Scalar scalar = decodeUtf8Scalar(character, at);
    if (!isWhiteSpace(scalar.value)) return false;
    at += scalar.length;
  }
  return true;
}

}  // namespace

std::string_view rawValue(ConversationArchiveMode mode) {
  for (const auto& [each, raw] : raw_values) {
    if (each == mode) return raw;
  }
  // Reached only by a value outside the three cases in the table.
  return {};
}

std::optional<ConversationArchiveMode> conversationArchiveMode(std::string_view raw) {
  for (const auto& [mode, text] : raw_values) {
    if (text == raw) return mode;
  }
  return std::nullopt;
}

std::string ConversationArchiveStore::singleLineTitle(std::string_view text) {
  // The views gathered below point into this string, so it must outlive them.
  const std::string valid = replacingInvalidUtf8(text);
  std::vector<std::string_view> characters;
  bool blankPending = false;
  for (const std::string_view character : userCharacters(valid)) {
    if (isBlank(character)) {
      // White space before the first character leaves nothing pending, and a blank still pending
      // at the end is never written: "  a \n b " becomes "a b".
      blankPending = !characters.empty();
      continue;
    }
    if (blankPending) characters.push_back(" ");
    characters.push_back(character);
    blankPending = false;
  }
  const bool cut = characters.size() > title_length;
  // The ellipsis takes the last place: 201 characters keep 199 and end at 200.
  if (cut) characters.resize(title_length - 1);
  std::string title;
  for (const std::string_view character : characters) title += character;
  if (cut) title += ellipsis;
  return title;
}

}  // namespace vorlix
