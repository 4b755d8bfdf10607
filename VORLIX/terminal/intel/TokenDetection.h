#pragma once

// The things in terminal text a user wants to copy or open: web addresses,
// file paths (with an optional line and column), git commit hashes and
// IPv4 addresses, as typed, non-overlapping tokens. Safe on any thread.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlix {

// In copy priority, first to last.
enum class TokenKind { url, filePath, gitHash, ipv4 };

std::string_view rawValue(TokenKind kind);

struct DetectedToken {
  TokenKind kind;
  std::string text;
  // Where the token lies in the searched text, in UTF-16 code units.
  std::size_t utf16Location;
  std::size_t utf16Length;

  bool operator==(const DetectedToken&) const = default;
};

// In text order, no two overlapping: where two patterns match from the
// same place the longer wins, and a token inside an earlier one is dropped.
std::vector<DetectedToken> detectTokens(std::string_view text);

// The longest token of the first kind, in priority order, that the text
// holds; the first of equally long ones.
std::optional<DetectedToken> bestCopyToken(std::string_view text);

// What smart copy searches when nothing is selected: the last three
// non-empty lines of the visible text, trimmed at both ends.
std::string lastVisibleLines(std::string_view visibleText);

}  // namespace vorlix
