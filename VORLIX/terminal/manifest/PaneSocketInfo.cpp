#include "terminal/manifest/PaneSocketInfo.h"

#include <array>

#include "base/Environment.h"
#include "base/UUID.h"
#include "platform/MCPServerSocket.h"

namespace vorlix {
namespace {

class StandInSocketInfo final : public PaneSocketInfo {
 public:
  StandInSocketInfo() : path_(mcpServerSocketPath(Environment::process())), token_(makeLocalToken()) {}

  std::filesystem::path socketPath() const override { return path_; }
  std::string socketToken() const override { return token_; }

 private:
  const std::filesystem::path path_;
  const std::string token_;
};

const PaneSocketInfo*& installedInfo() {
  static const PaneSocketInfo* info = nullptr;
  return info;
}

std::string withoutHyphens(std::string text) {
  std::erase(text, '-');
  return text;
}

}  // namespace

const PaneSocketInfo& PaneSocketInfo::shared() {
  static const StandInSocketInfo standIn;
  const PaneSocketInfo* const info = installedInfo();
  return info != nullptr ? *info : standIn;
}

void PaneSocketInfo::install(const PaneSocketInfo* info) { installedInfo() = info; }

std::string makeLocalToken(const RandomBytes& random) {
  std::array<std::uint8_t, 32> bytes{};
  // A UUID's text has 36 characters, 4 of them hyphens, so two give 64 characters as well.
  if (!random(bytes)) return withoutHyphens(UUID().string() + UUID().string());
  static constexpr char digits[] = "0123456789abcdef";
  std::string token;
  token.reserve(2 * bytes.size());
  for (const std::uint8_t byte : bytes) {
    // The high half goes first: 0x3f becomes "3f".
    token.push_back(digits[byte >> 4]);
    token.push_back(digits[byte & 0x0f]);
  }
  return token;
}

}  // namespace vorlix
