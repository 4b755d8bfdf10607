#pragma once

// Requests that move a page list's viewport, the window of rows shown.

#include <cstdint>

namespace nimbrel::terminal::scroll {

// To the active area, where programs write.
struct Active {
  constexpr bool operator==(const Active&) const = default;
};

// To the first row of the list.
struct Top {
  constexpr bool operator==(const Top&) const = default;
};

// To an absolute row, counted from the first row of the list.
struct Row {
  std::uint64_t row = 0;
  constexpr bool operator==(const Row&) const = default;
};

// By a number of rows; negative is up.
struct DeltaRow {
  std::int64_t rows = 0;
  constexpr bool operator==(const DeltaRow&) const = default;
};

// By a number of shell prompts; negative is up.
struct DeltaPrompt {
  std::int64_t prompts = 0;
  constexpr bool operator==(const DeltaPrompt&) const = default;
};

}  // namespace nimbrel::terminal::scroll
