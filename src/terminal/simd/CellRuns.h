#pragma once

// Vector scans and stores for writing runs of text into page cells: finding
// how far a run of code points goes, how many cells ahead are blank, and
// filling cells from code points.

#include <cstddef>
#include <cstdint>
#include <span>

#include "terminal/simd/Isa.h"

namespace nimbrel::terminal::simd {

struct CellRunKernels {
  std::size_t (*leading_in_range)(const char32_t* text, std::size_t length, char32_t low, char32_t high);
  std::size_t (*leading_zero_words)(const std::uint64_t* words, std::size_t length);
  void (*place_codepoints)(const char32_t* codepoints, std::size_t length, std::uint64_t base, unsigned shift,
                           std::uint64_t* words);
};

// The kernels of one instruction set; `isa` must be supported. Every variant
// returns what the scalar one returns.
const CellRunKernels& cellRunKernels(Isa isa);

#if defined(__x86_64__)
extern const CellRunKernels sse2_cell_run_kernels;
extern const CellRunKernels avx2_cell_run_kernels;
#endif

// Those of the widest supported instruction set.
const CellRunKernels& bestCellRunKernels();

// Most runs of styled output are a few cells long: those are handled here,
// without a call, and only the longer ones reach a kernel.
inline constexpr std::size_t short_cell_run = 16;

inline std::size_t leadingInRangeHere(std::span<const char32_t> text, char32_t low, char32_t high) {
  std::size_t n = 0;
  while (n < text.size() && text[n] - low <= high - low) ++n;
  return n;
}

// How many code points `text` starts with that lie in [low, high]. A long
// text may still start with a short run: its first cells are looked at here.
inline std::size_t leadingInRange(std::span<const char32_t> text, char32_t low, char32_t high) {
  if (text.size() <= short_cell_run) return leadingInRangeHere(text, low, high);
  const std::size_t head = leadingInRangeHere(text.first(short_cell_run / 2), low, high);
  if (head < short_cell_run / 2) return head;
  return head + bestCellRunKernels().leading_in_range(text.data() + head, text.size() - head, low, high);
}

// How many of `words` from the start are zero.
inline std::size_t leadingZeroWords(std::span<const std::uint64_t> words) {
  if (words.size() > short_cell_run) return bestCellRunKernels().leading_zero_words(words.data(), words.size());
  std::size_t n = 0;
  while (n < words.size() && words[n] == 0) ++n;
  return n;
}

// words[k] = base | codepoints[k] << shift, for each code point. `base` has
// zeros where the shifted code points go.
inline void placeCodepoints(std::span<const char32_t> codepoints, std::uint64_t base, unsigned shift,
                            std::uint64_t* words) {
  if (codepoints.size() > short_cell_run) {
    return bestCellRunKernels().place_codepoints(codepoints.data(), codepoints.size(), base, shift, words);
  }
  for (std::size_t k = 0; k < codepoints.size(); ++k) words[k] = base | std::uint64_t(codepoints[k]) << shift;
}

}  // namespace nimbrel::terminal::simd
