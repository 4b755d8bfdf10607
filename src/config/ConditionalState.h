#pragma once

// The state outside the configuration that some of its values depend on: the
// appearance the system shows and the operating system; and the conditions
// that loading steps carry on it.

#include <cstdint>
#include <string_view>
#include <utility>

#include "base/NamedEnum.h"

namespace nimbrel::config {

#define NIMBREL_CONDITIONAL_THEMES(X) X(light) X(dark)
NIMBREL_NAMED_ENUM(ConditionalTheme, std::uint8_t, NIMBREL_CONDITIONAL_THEMES)

// clang-format off
#define NIMBREL_OPERATING_SYSTEMS(X) \
  X(freestanding) X(other) X(contiki) X(fuchsia) X(hermit) X(aix) X(haiku) X(hurd) X(linux_) X(plan9) \
  X(rtems) X(serenity) X(zos) X(dragonfly) X(freebsd) X(netbsd) X(openbsd) X(driverkit) X(ios) X(macos) \
  X(tvos) X(visionos) X(watchos) X(illumos) X(solaris) X(windows) X(uefi) X(ps3) X(ps4) X(ps5) \
  X(emscripten) X(wasi) X(amdhsa) X(amdpal) X(cuda) X(mesa3d) X(nvcl) X(opencl) X(opengl) X(vulkan)
// clang-format on
NIMBREL_NAMED_ENUM(OperatingSystem, std::uint8_t, NIMBREL_OPERATING_SYSTEMS)
static_assert(input::enum_count<OperatingSystem> == 40 && std::to_underlying(OperatingSystem::macos) == 19);

struct ConditionalState {
  ConditionalTheme theme = ConditionalTheme::light;
  OperatingSystem os = OperatingSystem::macos;

  friend constexpr bool operator==(ConditionalState, ConditionalState) = default;
};

// The keys of the state a condition can test.
#define NIMBREL_CONDITION_KEYS(X) X(theme) X(os)
NIMBREL_NAMED_ENUM(ConditionKey, std::uint8_t, NIMBREL_CONDITION_KEYS)

// The state keys a record's contents depend on, one bit each: theme first.
struct ConditionalSet {
  std::uint8_t bits = 0;

  constexpr bool has(ConditionKey key) const noexcept { return (bits >> std::to_underlying(key)) & 1; }
  constexpr void insert(ConditionKey key) noexcept { bits |= std::uint8_t(1u << std::to_underlying(key)); }

  friend constexpr bool operator==(ConditionalSet, ConditionalSet) = default;
};

// "theme ne light": holds when the state's text for the key equals the value
// (eq), or differs from it (ne).
struct Condition {
  enum class Op : std::uint8_t { eq, ne };

  ConditionKey key = ConditionKey::theme;
  Op op = Op::eq;
  std::string_view value;

  friend constexpr bool operator==(const Condition&, const Condition&) = default;
};

}  // namespace nimbrel::config
