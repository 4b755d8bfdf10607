#pragma once

// Chunk memory inside a page block: a bitmap of 64-bit words (a set bit is a
// free chunk; chunk i is bit i % 64 of word i / 64) followed by the chunks.
// An allocation is a run of consecutive chunks.

#include <algorithm>
#include <array>
#include <bit>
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

// The free chunks in a row within the word of `chunk`, a free one, around it.
std::uint64_t freeRunAround(std::span<const std::uint64_t> bitmap, std::uint64_t chunk);

// Where first-fit scans start, so that a page full of runs is not walked
// from its start for each new one. Below first[j] no word holds 2^j free
// chunks in a row, so no run of 2^j chunks or more (at most 64, which stay
// within a word) starts there; longer runs start where a chunk is free.
struct ScanStarts {
  static constexpr std::size_t classes = 7;  // 1, 2, 4, ..., 64 chunks
  std::array<std::uint32_t, classes> first{};

  std::uint32_t forRun(std::uint64_t count) const {
    return first[count > 1 && count <= 64 ? std::bit_width(count) - 1 : 0];
  }
  // No word below `word` holds `count` (1 to 64) free chunks in a row.
  void passed(std::uint64_t count, std::uint32_t word) {
    for (std::size_t j = std::bit_width(count - 1); j < classes; ++j) first[j] = std::max(first[j], word);
  }
  // `word` holds `longest` free chunks in a row again.
  void freed(std::uint32_t word, std::uint64_t longest) {
    for (std::size_t j = 0; j < classes && std::uint64_t{1} << j <= longest; ++j) first[j] = std::min(first[j], word);
  }
};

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
    const std::uint64_t count = chunksFor(bytes);
    const std::uint32_t start = std::min(starts_.forRun(count), bitmap_count_);
    const auto first = takeChunks(words.subspan(start), count);
    if (count <= 64) starts_.passed(count, first ? std::uint32_t(start + *first / 64) : bitmap_count_);
    if (!first) return std::nullopt;
    return std::uint32_t(chunks_offset_ + (start * 64 + *first) * chunk_size);
  }

  // Gives back the run at block offset `offset` that alloc handed out for `bytes`.
  void free(std::byte* base, std::uint32_t offset, std::uint64_t bytes) {
    const std::uint64_t first = (offset - chunks_offset_) / chunk_size;
    const std::uint64_t count = chunksFor(bytes);
    releaseChunks(bitmap(base), first, count);
    // A run over several words frees whole words after its first one.
    const bool one_word = count > 0 && first / 64 == (first + count - 1) / 64;
    starts_.freed(std::uint32_t(first / 64), one_word ? freeRunAround(bitmap(base), first) : 64);
  }

  // Chunks free, of all the allocator was laid out with.
  std::uint64_t freeChunks(const std::byte* base) const {
    std::uint64_t free_chunks = 0;
    for (const std::uint64_t word : bitmap(base)) free_chunks += std::uint64_t(std::popcount(word));
    return free_chunks;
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
  ScanStarts starts_;
};

}  // namespace nimbrel::terminal
