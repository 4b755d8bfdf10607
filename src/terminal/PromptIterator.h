#pragma once

// Finds the shell prompts of a page list, row by row from a start row, by
// the rows' semantic prompt marks: a prompt is a row marked as one (1 or 3)
// together with the continuation rows (2) below it.

#include <optional>

#include "terminal/PageIterator.h"
#include "terminal/Pin.h"

namespace nimbrel::terminal {

class PromptIterator {
 public:
  using Direction = PageIterator::Direction;

  // The first row of the next prompt, at column 0; none when the limit or
  // the end of the list comes first. Down, the search starts at the current
  // row and the iterator then stands past the prompt's continuation rows.
  // Up, the search starts at the current row too; a run of continuation
  // rows without a first row above it counts from its topmost row.
  [[nodiscard]] std::optional<Pin> next() noexcept;

  std::optional<Pin> row;    // where the search goes on; none when it ended
  std::optional<Pin> limit;  // the last row looked at, when set
  Direction direction = Direction::down;

 private:
  std::optional<Pin> nextDown() noexcept;
  std::optional<Pin> nextUp() noexcept;
  // The first row from `row` on with any prompt mark, within the limit.
  std::optional<Pin> findMarked() const noexcept;
  // The row after `pin` in the direction, within the limit.
  std::optional<Pin> step(const Pin& pin) const noexcept;
};

// An iterator from `start` in `direction`, up to `limit` when given.
PromptIterator promptIterator(const Pin& start, PromptIterator::Direction direction,
                              std::optional<Pin> limit = std::nullopt) noexcept;

}  // namespace nimbrel::terminal
