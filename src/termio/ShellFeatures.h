#pragma once

// NIMBREL_SHELL_FEATURES: the shell-integration features the scripts turn
// on, in a fixed order ("cursor:blink,path,title").

#include <array>
#include <optional>
#include <string_view>

#include "config/FlagSets.h"

namespace nimbrel::termio {

class ShellFeatures {
 public:
  // The enabled features, comma-separated; "cursor" carries ":steady" when
  // the cursor is configured not to blink, else ":blink". Empty without any.
  ShellFeatures(config::ShellIntegrationFeatures features, std::optional<bool> cursor_blink) noexcept;

  std::string_view text() const noexcept { return {bytes_.data(), length_}; }

 private:
  // Exactly the longest text, every feature on.
  std::array<char, 50> bytes_;
  std::size_t length_ = 0;
};

}  // namespace nimbrel::termio
