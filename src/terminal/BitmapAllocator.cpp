#include "terminal/BitmapAllocator.h"

#include <algorithm>

namespace nimbrel::terminal {

void markChunksFree(std::span<std::uint64_t> bitmap, std::uint64_t chunk_count) {
  const std::size_t full_words = chunk_count / 64;
  std::fill_n(bitmap.begin(), full_words, ~std::uint64_t{0});
  if (const std::uint64_t rest = chunk_count % 64; rest != 0) {
    bitmap[full_words] = (std::uint64_t{1} << rest) - 1;
  }
}

}  // namespace nimbrel::terminal
