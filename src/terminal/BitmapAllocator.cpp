#include "terminal/BitmapAllocator.h"

#include <algorithm>
#include <bit>
#include <cassert>

namespace nimbrel::terminal {

namespace {

constexpr std::uint64_t all_free = ~std::uint64_t{0};

// The lowest `count` bits (1 to 64) set.
constexpr std::uint64_t lowBits(std::uint64_t count) { return count == 64 ? all_free : (std::uint64_t{1} << count) - 1; }

// Bit p is set when bits p to p + count - 1 of `word` all are. Each step
// doubles the length of the runs it has proven, up to `count`.
constexpr std::uint64_t runStarts(std::uint64_t word, std::uint64_t count) {
  std::uint64_t starts = word;
  for (std::uint64_t proven = 1; proven < count;) {
    const std::uint64_t shift = std::min(proven, count - proven);
    starts &= starts >> shift;
    proven += shift;
  }
  return starts;
}

std::optional<std::uint64_t> takeShortRun(std::span<std::uint64_t> bitmap, std::uint64_t count) {
  for (std::size_t i = 0; i < bitmap.size(); ++i) {
    const std::uint64_t starts = runStarts(bitmap[i], count);
    if (starts == 0) continue;
    const int position = std::countr_zero(starts);
    bitmap[i] &= ~(lowBits(count) << position);
    return i * 64 + std::uint64_t(position);
  }
  return std::nullopt;
}

// A run longer than a word starts in the free top end of word i, spans
// `full` entirely free words and ends in the bottom of the word after them.
std::optional<std::uint64_t> takeLongRun(std::span<std::uint64_t> bitmap, std::uint64_t count) {
  for (std::size_t i = 0; i < bitmap.size();) {
    const auto top = std::uint64_t(std::countl_one(bitmap[i]));
    if (top == 0) {
      ++i;
      continue;
    }
    const std::uint64_t full = (count - top - 1) / 64;
    const std::uint64_t rest = count - top - full * 64;  // 1 to 64
    const std::size_t last = i + full + 1;
    // A later start would reach even further past the end.
    if (last >= bitmap.size()) return std::nullopt;
    const auto blocked = std::find_if(bitmap.begin() + i + 1, bitmap.begin() + last,
                                      [](std::uint64_t word) { return word != all_free; });
    if (blocked != bitmap.begin() + last) {
      // Every start before that word would have to cross it whole.
      i = std::size_t(blocked - bitmap.begin());
      continue;
    }
    if (std::uint64_t(std::countr_one(bitmap[last])) < rest) {
      ++i;
      continue;
    }
    bitmap[i] &= ~(lowBits(top) << (64 - top));
    std::fill(bitmap.begin() + i + 1, bitmap.begin() + last, 0);
    bitmap[last] &= ~lowBits(rest);
    return i * 64 + 64 - top;
  }
  return std::nullopt;
}

}  // namespace

void markChunksFree(std::span<std::uint64_t> bitmap, std::uint64_t chunk_count) {
  const std::size_t full_words = chunk_count / 64;
  std::fill_n(bitmap.begin(), full_words, all_free);
  if (const std::uint64_t rest = chunk_count % 64; rest != 0) {
    bitmap[full_words] = lowBits(rest);
  }
}

std::optional<std::uint64_t> takeChunks(std::span<std::uint64_t> bitmap, std::uint64_t count) {
  assert(count > 0);
  return count <= 64 ? takeShortRun(bitmap, count) : takeLongRun(bitmap, count);
}

void releaseChunks(std::span<std::uint64_t> bitmap, std::uint64_t first, std::uint64_t count) {
  while (count > 0) {
    const std::uint64_t bit = first % 64;
    const std::uint64_t here = std::min(count, 64 - bit);
    bitmap[first / 64] |= lowBits(here) << bit;
    first += here;
    count -= here;
  }
}

std::uint64_t freeRunAround(std::span<const std::uint64_t> bitmap, std::uint64_t chunk) {
  const std::uint64_t word = bitmap[chunk / 64];
  const std::uint64_t bit = chunk % 64;
  const auto from_here = std::uint64_t(std::countr_one(word >> bit));
  const auto below = bit == 0 ? 0 : std::uint64_t(std::countl_one(word << (64 - bit)));
  return below + from_here;
}

}  // namespace nimbrel::terminal
