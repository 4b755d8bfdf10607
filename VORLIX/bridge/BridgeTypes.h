#pragma once

// Small values the bridge, its views and the action handlers pass around.

#include <cstdint>
#include <optional>
#include <string_view>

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

}  // namespace Action

}  // namespace vorlix
