#pragma once

// What the conversation archive shares with terminal history: the archive
// setting's cases by their stored texts, and its one-line titles.

#include <optional>
#include <string>
#include <string_view>

namespace vorlix {

enum class ConversationArchiveMode { off, local, cloud };

// "off", "local" and "cloud".
std::string_view rawValue(ConversationArchiveMode mode);
// Nothing for any other text.
std::optional<ConversationArchiveMode> conversationArchiveMode(std::string_view raw);

struct ConversationArchiveStore {
  static constexpr std::size_t title_length = 200;

  // The text's pieces between white space (line breaks too) joined by
  // single blanks; past 200 characters, its first 199 and "…".
  static std::string singleLineTitle(std::string_view text);
};

}  // namespace vorlix
