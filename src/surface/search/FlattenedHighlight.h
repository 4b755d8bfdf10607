#pragma once

// One search match as the pages it touches: a chunk per page, top to bottom,
// with the columns of its first and last cell. Views borrow their chunks;
// a MatchList owns those of many matches in one array.

#include <cstdint>
#include <span>

#include "base/Allocator.h"
#include "base/Error.h"
#include "base/GrowableArray.h"
#include "terminal/PageListNode.h"

namespace nimbrel::surface::search {

struct HighlightChunk {
  const terminal::PageListNode* node = nullptr;
  std::uint64_t serial = 0;  // the node's serial when the match was found
  std::uint16_t start = 0;  // first row
  std::uint16_t end = 0;  // the row after the last

  constexpr bool operator==(const HighlightChunk&) const = default;
};

struct FlattenedHighlight {
  std::span<const HighlightChunk> chunks;
  std::uint16_t top_x = 0;  // column of the first cell
  std::uint16_t bot_x = 0;  // column of the last cell

  bool operator==(const FlattenedHighlight& other) const noexcept;
};

// Matches in the order they were appended; owns their chunks.
class MatchList {
 public:
  explicit MatchList(Allocator& allocator) noexcept : allocator_(&allocator) {}
  ~MatchList() { release(); }
  MatchList(const MatchList&) = delete;
  MatchList& operator=(const MatchList&) = delete;

  std::size_t size() const noexcept { return matches_.size(); }
  bool empty() const noexcept { return matches_.empty(); }
  FlattenedHighlight operator[](std::size_t index) const noexcept;

  // A copy of `match`. OutOfMemory, with the list as it was.
  [[nodiscard]] Result<void> append(const FlattenedHighlight& match) noexcept;
  // Keeps the first `count` matches.
  void truncate(std::size_t count) noexcept;
  void clear() noexcept { truncate(0); }
  void release() noexcept;

  bool operator==(const MatchList& other) const noexcept;

 private:
  struct Entry {
    std::uint32_t first_chunk;
    std::uint32_t chunk_count;
    std::uint16_t top_x;
    std::uint16_t bot_x;
  };

  Allocator* allocator_;
  GrowableArray<HighlightChunk> chunks_;
  GrowableArray<Entry> matches_;
};

}  // namespace nimbrel::surface::search
