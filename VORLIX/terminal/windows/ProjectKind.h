#pragma once

// What a project folder holds, told by its marker files; stored by its raw
// value.

#include <array>
#include <cstdint>
#include <string_view>

#include "bridge/RawValues.h"

namespace vorlix {

enum class ProjectKind : std::uint8_t {
  generic,
  xcode,
  capacitor,
  tauri,
  reactNative,
  flutter,
  node,
  rust,
  python,
  go,
  ruby,
};

template <>
struct RawValues<ProjectKind> {
  static constexpr std::array<std::string_view, 11> texts{
      "generic", "xcode", "capacitor", "tauri", "reactNative", "flutter", "node", "rust", "python", "go", "ruby"};
};

}  // namespace vorlix
