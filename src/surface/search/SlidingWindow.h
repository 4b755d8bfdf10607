#pragma once

// The text of a run of consecutive pages, searched as it slides: pages are
// appended at one end, searched, and dropped once no match can start in them.
// Beside every byte the window keeps the cell it came from, so a hit becomes
// a FlattenedHighlight. A reverse window reads pages from the bottom up: it
// keeps each page's text reversed and searches for the needle reversed, so
// the newest match comes first.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "base/Allocator.h"
#include "base/Error.h"
#include "base/GrowableArray.h"
#include "surface/search/FlattenedHighlight.h"
#include "surface/search/RingBuffer.h"
#include "terminal/PageListNode.h"
#include "terminal/formatter/PageFormatter.h"

namespace nimbrel::surface::search {

class SlidingWindow {
 public:
  enum class Direction : std::uint8_t { forward, reverse };

  // OutOfMemory. `needle` is not empty.
  [[nodiscard]] static Result<SlidingWindow> init(Allocator& allocator, std::string_view needle,
                                                  Direction direction) noexcept;
  SlidingWindow(SlidingWindow&& other) noexcept;
  SlidingWindow& operator=(SlidingWindow&&) = delete;
  SlidingWindow(const SlidingWindow&) = delete;
  ~SlidingWindow();

  // Appends the page's plain text, soft-wrapped rows joined and a line end
  // after a last row that does not wrap. The bytes added; 0 for a page
  // without text. OutOfMemory, with the window as it was.
  [[nodiscard]] Result<std::size_t> append(const terminal::PageListNode& node) noexcept;

  // How many bytes append would add for the page. OutOfMemory.
  [[nodiscard]] static Result<std::size_t> textLength(const terminal::PageListNode& node) noexcept;

  // The next match, overlapping ones included; none once the text appended
  // so far holds no more. The highlight is valid until the next call.
  // OutOfMemory.
  [[nodiscard]] Result<std::optional<FlattenedHighlight>> next() noexcept;

  // Matches that start among the first `count` bytes appended from now on
  // are passed over: text that only gives context to a match crossing into
  // what follows.
  void skipMatchesStartingIn(std::size_t count) noexcept { skip_before_ = end() + count; }

  // Empties the window; the needle stays.
  void clear() noexcept;

  std::size_t needleLength() const noexcept { return needle_.size(); }

 private:
  struct PageEntry {
    const terminal::PageListNode* node;
    std::uint64_t serial;
    std::uint64_t start;  // position of its first byte
    std::uint64_t length;
    std::uint16_t rows;  // read when appended: the search reads no page without the lock
  };

  SlidingWindow(Allocator& allocator, Direction direction) noexcept;

  // Positions count every byte ever appended; the buffers hold those from
  // base_ on.
  std::uint64_t end() const noexcept { return base_ + data_.size(); }
  std::optional<std::uint64_t> find(std::uint64_t from) noexcept;
  [[nodiscard]] Result<FlattenedHighlight> highlight(std::uint64_t first, std::uint64_t last) noexcept;
  std::size_t entryAt(std::uint64_t position) const noexcept;
  // Drops the pages that lie wholly before `position`.
  void dropBefore(std::uint64_t position) noexcept;

  Allocator* allocator_;
  Direction direction_;
  GrowableArray<char> needle_;  // lower case; reversed in a reverse window
  GrowableArray<char> overlap_;  // twice the needle's length
  RingBuffer<char> data_;
  RingBuffer<terminal::formatter::PagePoint> cells_;
  RingBuffer<PageEntry> pages_;
  std::uint64_t base_ = 0;
  std::uint64_t searched_ = 0;  // no match starts before it that was not reported
  std::uint64_t skip_before_ = 0;
  GrowableArray<HighlightChunk> scratch_;  // the chunks of the last highlight
};

}  // namespace nimbrel::surface::search
