#pragma once

// Shaped runs kept by their run hash, so that unchanged text is not shaped
// again frame after frame. 256 buckets chosen by the hash's low byte, each
// keeping its 8 most recently used runs.

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "base/Allocator.h"
#include "base/Error.h"
#include "font/shape/Cell.h"

namespace nimbrel::renderer {

class ShapeCache {
 public:
  static constexpr std::size_t bucket_count = 256;
  static constexpr std::size_t bucket_size = 8;

  explicit ShapeCache(Allocator& allocator) noexcept : allocator_(allocator) {}
  ~ShapeCache();
  ShapeCache(const ShapeCache&) = delete;
  ShapeCache& operator=(const ShapeCache&) = delete;

  // The cells shaped for `hash`, now the most recently used of its bucket;
  // valid until the next put.
  std::optional<std::span<const font::shape::Cell>> get(std::uint64_t hash) noexcept;
  // Keeps a copy of `cells` for `hash` as the most recently used of its
  // bucket, first dropping the least recently used when the bucket is full.
  // OutOfMemory keeps the cache as it was.
  [[nodiscard]] Result<void> put(std::uint64_t hash, std::span<const font::shape::Cell> cells) noexcept;
  // Frees every kept run; for when shaping would now give other results.
  void clear() noexcept;

 private:
  struct Entry {
    std::uint64_t hash = 0;
    std::span<font::shape::Cell> cells;
  };
  // Oldest first.
  struct Bucket {
    std::array<Entry, bucket_size> entries{};
    std::uint8_t count = 0;
  };

  static Bucket& bucketOf(std::array<Bucket, bucket_count>& buckets, std::uint64_t hash) noexcept {
    return buckets[hash & 0xFF];
  }
  void free(const Entry& entry) noexcept;

  Allocator& allocator_;
  std::array<Bucket, bucket_count> buckets_{};
};

}  // namespace nimbrel::renderer
