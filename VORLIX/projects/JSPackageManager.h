#pragma once

// The JavaScript package manager of a project folder, told by the lock file
// directly in it. Any thread.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/Environment.h"
#include "bridge/RawValues.h"

namespace vorlix {

enum class JSPackageManager : std::uint8_t { npm, pnpm, yarn, bun };

template <>
struct RawValues<JSPackageManager> {
  static constexpr std::array<std::string_view, 4> texts{"npm", "pnpm", "yarn", "bun"};
};

// Only looks for names (a file or a folder); `npm` for no path, a missing
// folder or one without another manager's lock file. "~" is the home of
// `environment`.
JSPackageManager detectPackageManager(const std::optional<std::string>& path,
                                      const Environment& environment = Environment::process());

}  // namespace vorlix
