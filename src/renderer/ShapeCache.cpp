/*
 * Finds and stores shaped runs in small buckets ordered by use, owning a copy of each run's cells.
 * A hit in get and a new entry in put both go to the end of the used part, so entry 0 is the one
 * to evict.
 */
#include "renderer/ShapeCache.h"

#include <algorithm>

namespace nimbrel::renderer {

ShapeCache::~ShapeCache() { clear(); }

void ShapeCache::clear() noexcept {
  for (Bucket& bucket : buckets_) {
    for (std::size_t i = 0; i < bucket.count; ++i) free(bucket.entries[i]);
    bucket = {};
  }
}

void ShapeCache::free(const Entry& entry) noexcept {
  // An empty run was stored without an allocation.
  if (!entry.cells.empty()) allocator_.freeArray(entry.cells);
}

std::optional<std::span<const font::shape::Cell>> ShapeCache::get(std::uint64_t hash) noexcept {
  Bucket& bucket = bucketOf(buckets_, hash);
  const auto used = std::span(bucket.entries).first(bucket.count);
  // Newest first: recently used runs are the likely hits.
  const auto found = std::find_if(used.rbegin(), used.rend(), [hash](const Entry& e) { return e.hash == hash; });
  if (found == used.rend()) return std::nullopt;
  // Moves the hit to the newest place, the newer ones down by one.
  std::rotate(found.base() - 1, found.base(), used.end());
  // An empty run comes back as an empty span, which is distinct from a miss.
  return std::span<const font::shape::Cell>(used.back().cells);
}

Result<void> ShapeCache::put(std::uint64_t hash, std::span<const font::shape::Cell> cells) noexcept {
  std::span<font::shape::Cell> copy;
  if (!cells.empty()) {
    // Done before any eviction, so a failed allocation leaves the bucket untouched.
    copy = TRY(allocator_.allocArray<font::shape::Cell>(cells.size()));
    std::ranges::copy(cells, copy.begin());
  }
  Bucket& bucket = bucketOf(buckets_, hash);
  if (bucket.count == bucket_size) {
    free(bucket.entries[0]);
    std::shift_left(bucket.entries.begin(), bucket.entries.end(), 1);
    --bucket.count;
  }
  bucket.entries[bucket.count++] = Entry{hash, copy};
  return {};
}

}  // namespace nimbrel::renderer
