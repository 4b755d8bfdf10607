#pragma once

// Walks a page list one page at a time, yielding for each page the range of
// its rows that lies in the walked region.

#include <cstdint>
#include <optional>
#include <variant>

#include "terminal/Pin.h"

namespace nimbrel::terminal {

class PageIterator {
 public:
  enum class Direction : std::uint8_t {
    down,  // towards the last row
    up,    // towards the first row
  };

  // No limit, a count of rows (one chunk at most), or the last row to reach.
  using Limit = std::variant<std::monostate, std::uint64_t, Pin>;

  // Rows [start, end) of the node's page.
  struct Chunk {
    PageListNode* node = nullptr;
    std::uint16_t start = 0;
    std::uint16_t end = 0;

    constexpr bool operator==(const Chunk&) const = default;
  };

  [[nodiscard]] std::optional<Chunk> next() noexcept;

  std::optional<Pin> row;  // the current row; its column is not used
  Limit limit;
  Direction direction = Direction::down;

 private:
  std::optional<Chunk> nextDown() noexcept;
  std::optional<Chunk> nextUp() noexcept;
};

}  // namespace nimbrel::terminal
