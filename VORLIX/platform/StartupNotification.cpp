#include "platform/StartupNotification.h"

#include <algorithm>

namespace vorlix {

std::string startupRemoveMessage(std::string_view startupId) {
  std::string message = "remove: ID=\"";
  for (const char c : startupId) {
    if (c == '"' || c == '\\') message += '\\';
    message += c;
  }
  message += '"';
  return message;
}

std::vector<std::array<char, 20>> startupInfoPieces(std::string_view message) {
  std::vector<std::array<char, 20>> pieces;
  // The NUL ends the message; it may begin a piece of its own.
  for (std::size_t at = 0; at <= message.size(); at += 20) {
    std::array<char, 20>& piece = pieces.emplace_back();
    piece.fill('\0');
    const std::string_view part = message.substr(at, 20);
    std::ranges::copy(part, piece.begin());
  }
  return pieces;
}

}  // namespace vorlix
