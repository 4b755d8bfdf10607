#pragma once

// Small values the bridge, its views and the action handlers pass around.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/Rgba.h"

namespace vorlix {

// A failure of the bridge itself.
enum class Error : std::uint8_t { apiFailed };

std::string_view errorDescription(Error error);

namespace Action {

struct ProgressReport {
  enum class State : std::uint8_t { remove, set, error, indeterminate, pause };

  State state = State::remove;
  // A percentage, 0 to 100.
  std::optional<std::uint8_t> progress;

  friend bool operator==(const ProgressReport&, const ProgressReport&) = default;
};

struct Scrollbar {
  std::uint64_t total = 0;
  std::uint64_t offset = 0;
  std::uint64_t len = 0;

  friend bool operator==(const Scrollbar&, const Scrollbar&) = default;
};

struct MoveTab {
  std::int64_t amount = 0;

  friend bool operator==(const MoveTab&, const MoveTab&) = default;
};

struct KeyTable {
  enum class Kind : std::uint8_t { activate, deactivate, deactivateAll };

  Kind kind = Kind::activate;
  // The table activated; empty for the other kinds.
  std::string name;

  friend bool operator==(const KeyTable&, const KeyTable&) = default;
};

struct ColorChange {
  struct Kind {
    enum class Tag : std::uint8_t { palette, foreground, background, cursor };

    Tag tag = Tag::foreground;
    // The palette entry, for `palette` only.
    std::uint8_t index = 0;

    friend bool operator==(const Kind&, const Kind&) = default;
  };

  Kind kind;
  // sRGB, opaque.
  Rgba color;

  friend bool operator==(const ColorChange&, const ColorChange&) = default;
};

}  // namespace Action

}  // namespace vorlix
