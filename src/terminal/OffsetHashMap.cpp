#include "terminal/OffsetHashMap.h"

namespace nimbrel::terminal {

std::uint32_t initOffsetHashMap(std::byte* base, std::uint32_t offset, const OffsetHashMapLayout& layout) {
  const auto metadata = std::uint32_t(offset + layout.metadata_start);
  // The metadata bytes are already zero: every slot free.
  *reinterpret_cast<OffsetHashMapHeader*>(base + offset) = {
      .values = std::uint32_t(layout.values_start - layout.metadata_start),
      .keys = std::uint32_t(layout.keys_start - layout.metadata_start),
      .capacity = std::uint32_t(layout.capacity),
      .count = 0,
  };
  return metadata;
}

}  // namespace nimbrel::terminal
