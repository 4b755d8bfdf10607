#pragma once

// Chunk memory inside a page block: a bitmap of 64-bit words (a set bit is a
// free chunk; chunk i is bit i % 64 of word i / 64) followed by the chunks.
// An allocation is a run of consecutive chunks.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace nimbrel::terminal {

// Sets the bits of chunks 0 to chunk_count - 1; the bits past them stay clear,
// so no run can reach beyond the chunk area.
void markChunksFree(std::span<std::uint64_t> bitmap, std::uint64_t chunk_count);

// First fit: takes the run of `count` (at least 1) free chunks that starts
// lowest, and returns its first chunk. A run of at most 64 chunks lies within
// one bitmap word; a longer one starts at the free top end of a word.
std::optional<std::uint64_t> takeChunks(std::span<std::uint64_t> bitmap, std::uint64_t count);

// Marks `count` chunks from `first` free again.
void releaseChunks(std::span<std::uint64_t> bitmap, std::uint64_t first, std::uint64_t count);

template <std::uint32_t chunk_size>
class BitmapAllocator {
 public:
  struct Layout {
    std::uint64_t chunk_count = 0;
    std::uint64_t bitmap_words = 0;
    std::uint64_t bitmap_start = 0;  // from the start of the allocator's region
    std::uint64_t chunks_start = 0;
    std::uint64_t total_size = 0;

    constexpr bool operator==(const Layout&) const = default;
  };

  // Room for `bytes` bytes in whole chunks.
  static constexpr Layout layout(std::uint64_t bytes) {
    Layout result;
    result.chunk_count = (bytes + chunk_size - 1) / chunk_size;
    result.bitmap_words = (result.chunk_count + 63) / 64;
    result.chunks_start = result.bitmap_words * sizeof(std::uint64_t);
    result.total_size = result.chunks_start + result.chunk_count * chunk_size;
    return result;
  }

  BitmapAllocator() = default;

  // All chunks free, in the zeroed region at `offset` of the block.
  BitmapAllocator(std::byte* base, std::uint32_t offset, const Layout& layout)
      : bitmap_count_(std::uint32_t(layout.bitmap_words)),
        bitmap_offset_(std::uint32_t(offset + layout.bitmap_start)),
        chunks_offset_(std::uint32_t(offset + layout.chunks_start)) {
    markChunksFree(bitmap(base), layout.chunk_count);
  }

  static constexpr std::uint64_t chunksFor(std::uint64_t bytes) {
    return bytes / chunk_size + (bytes % chunk_size != 0 ? 1 : 0);
  }

  // The block offset of a free run of whole chunks holding `bytes` (at least
  // 1), now taken; none when no such run is free.
  std::optional<std::uint32_t> alloc(std::byte* base, std::uint64_t bytes) {
    const std::span<std::uint64_t> words = bitmap(base);
    // No run can start in or cross a word without free chunks.
    while (first_free_word_ < words.size() && words[first_free_word_] == 0) ++first_free_word_;
    const auto first = takeChunks(words.subspan(first_free_word_), chunksFor(bytes));
    if (!first) return std::nullopt;
    return std::uint32_t(chunks_offset_ + (first_free_word_ * 64 + *first) * chunk_size);
  }

  // Gives back the run at block offset `offset` that alloc handed out for `bytes`.
  void free(std::byte* base, std::uint32_t offset, std::uint64_t bytes) {
    const std::uint64_t first = (offset - chunks_offset_) / chunk_size;
    releaseChunks(bitmap(base), first, chunksFor(bytes));
    first_free_word_ = std::min(first_free_word_, std::uint32_t(first / 64));
  }

  std::span<std::uint64_t> bitmap(std::byte* base) const {
    return {reinterpret_cast<std::uint64_t*>(base + bitmap_offset_), bitmap_count_};
  }
  std::span<const std::uint64_t> bitmap(const std::byte* base) const {
    return {reinterpret_cast<const std::uint64_t*>(base + bitmap_offset_), bitmap_count_};
  }

  std::uint32_t bitmapCount() const { return bitmap_count_; }
  std::uint32_t bitmapOffset() const { return bitmap_offset_; }
  std::uint32_t chunksOffset() const { return chunks_offset_; }

 private:
  std::uint32_t bitmap_count_ = 0;
  std::uint32_t bitmap_offset_ = 0;  // in the block
  std::uint32_t chunks_offset_ = 0;
  // Every bitmap word below it is all taken: the scans for a free run start here.
  std::uint32_t first_free_word_ = 0;
};

}  // namespace nimbrel::terminal
