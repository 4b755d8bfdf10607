#include "platform/StartupNotification.h"

#include <gtest/gtest.h>

#include <string>

namespace vorlix {
namespace {

// The receiver's reading: the pieces joined up to the first NUL, and the
// identifier unquoted as the protocol's values are.
std::string joined(const std::vector<std::array<char, 20>>& pieces) {
  std::string text;
  for (const auto& piece : pieces) text.append(piece.data(), piece.size());
  return text.substr(0, text.find('\0'));
}

std::string unquotedId(std::string_view message) {
  const std::string_view prefix = "remove: ID=\"";
  if (!message.starts_with(prefix) || !message.ends_with('"')) return "<malformed>";
  std::string id;
  for (std::size_t at = prefix.size(); at + 1 < message.size(); ++at) {
    if (message[at] == '\\') ++at;
    id += message[at];
  }
  return id;
}

TEST(StartupNotification, TheRemoveMessageCarriesTheIdentifierBackWhole) {
  for (const std::string id : {"vorlix-1234-host-_TIME5678", "with space", "a\"quote", "back\\slash\\", ""}) {
    const std::string message = startupRemoveMessage(id);
    EXPECT_EQ(joined(startupInfoPieces(message)), message) << id;
    EXPECT_EQ(unquotedId(message), id) << message;
  }
  EXPECT_EQ(startupRemoveMessage("a\"b"), "remove: ID=\"a\\\"b\"");
}

TEST(StartupNotification, PiecesAreTwentyBytesAndTheNulAlwaysTravels) {
  const std::pair<std::size_t, std::size_t> cases[] = {{0, 1}, {19, 1}, {20, 2}, {21, 2}, {39, 2}, {40, 3}};
  for (const auto& [length, pieces] : cases) {
    const std::vector<std::array<char, 20>> sent = startupInfoPieces(std::string(length, 'x'));
    EXPECT_EQ(sent.size(), pieces) << length;
    EXPECT_EQ(sent.back()[length % 20], '\0') << length;
  }
}

}  // namespace
}  // namespace vorlix
