/*
 * Holds the plain loops for the three cell-run kernels and picks the kernel table for an
 * instruction set. Any set without a table of its own here gets the scalar one.
 */
#include "terminal/simd/CellRuns.h"

namespace nimbrel::terminal::simd {
namespace {

// One comparison covers both ends, provided low <= high: a code point below `low` wraps to a huge
// offset. With 0x20 to 0xFF, 0x1F gives 0xFFFFFFFF, above 0xDF.
std::size_t leadingInRangeScalar(const char32_t* text, std::size_t length, char32_t low, char32_t high) {
  std::size_t n = 0;
  while (n < length && text[n] - low <= high - low) ++n;
  return n;
}

std::size_t leadingZeroWordsScalar(const std::uint64_t* words, std::size_t length) {
  std::size_t n = 0;
  while (n < length && words[n] == 0) ++n;
  return n;
}

void placeCodepointsScalar(const char32_t* codepoints, std::size_t length, std::uint64_t base, unsigned shift,
                           std::uint64_t* words) {
  for (std::size_t k = 0; k < length; ++k) words[k] = base | std::uint64_t(codepoints[k]) << shift;
}

const CellRunKernels scalar_kernels{leadingInRangeScalar, leadingZeroWordsScalar, placeCodepointsScalar};

}  // namespace

const CellRunKernels& cellRunKernels(Isa isa) {
  switch (isa) {
#if defined(__x86_64__)
    case Isa::sse2:
      return sse2_cell_run_kernels;
    case Isa::avx2:
      return avx2_cell_run_kernels;
#endif
    default:
      return scalar_kernels;
  }
}

const CellRunKernels& bestCellRunKernels() {
  // The choice is made on the first call and kept for later ones.
  static const CellRunKernels& kernels = cellRunKernels(bestIsa());
  return kernels;
}

}  // namespace nimbrel::terminal::simd
