#pragma once

// What a tool needs of the host it runs in, and what kind of host that is;
// both coded as their case names, and decoded only from them.

#include <array>
#include <optional>
#include <string_view>

#include "bridge/RawValues.h"

namespace vorlix {

// In declaration order, the order of `allToolPlatforms`.
enum class ToolPlatform { universal, terminalPane, macOSDesktop, browserEngine, macOSApp };

template <>
struct RawValues<ToolPlatform> {
  static constexpr std::array<std::string_view, 5> texts{"universal", "terminalPane", "macOSDesktop", "browserEngine",
                                                         "macOSApp"};
};

inline constexpr std::array<ToolPlatform, 5> allToolPlatforms{ToolPlatform::universal, ToolPlatform::terminalPane,
                                                              ToolPlatform::macOSDesktop, ToolPlatform::browserEngine,
                                                              ToolPlatform::macOSApp};

enum class HostKind { macOSApp, headlessDaemon, gtkApp };

template <>
struct RawValues<HostKind> {
  static constexpr std::array<std::string_view, 3> texts{"macOSApp", "headlessDaemon", "gtkApp"};
};

// The kind as refusal texts name it: "this session runs …".
std::string_view hostKindDescription(HostKind kind);

}  // namespace vorlix
