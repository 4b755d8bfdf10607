#pragma once

#include <cstdint>

#include "font/CollectionIndex.h"

namespace nimbrel::font {
class SharedGrid;
}

namespace nimbrel::font::shape {

// A run of one row's cells drawn with one face, as the run iterator hands
// it to the shaper.
struct TextRun {
  std::uint64_t hash = 0;
  std::uint16_t offset = 0;
  std::uint16_t cells = 0;
  SharedGrid* grid = nullptr;
  CollectionIndex font_index = CollectionIndex::sprite();
};

}  // namespace nimbrel::font::shape
