// The SSE2 and AVX2 variants of the cell-run kernels. SSE2 is part of the
// x86-64 baseline; the AVX2 functions carry their own target attribute and run
// only where the processor has it. Each leaves what is left over after its
// last whole vector to the narrower variant.

#if defined(__x86_64__)

#include <immintrin.h>

#include "terminal/simd/CellRuns.h"

namespace nimbrel::terminal::simd {
namespace {

// `mask` must not be zero, for which the builtin's result is undefined. Bit 0 stands for the lane
// at the lowest address, so the lowest set bit is the earliest element.
unsigned lowestSetBit(unsigned mask) { return unsigned(__builtin_ctz(mask)); }

// SSE2 and AVX2 compare 32-bit lanes as signed numbers: flipping the top bit
// of both sides makes that the unsigned order.
constexpr std::uint32_t sign_bit = 0x8000'0000;

// Starts at `i`, with everything before it already known to be in range, and returns an index from
// the start of `text`, not from `i`. That lets the AVX2 variant hand over its remainder and return
// the result as it is.
std::size_t leadingInRangeSse2From(const char32_t* text, std::size_t i, std::size_t length, char32_t low,
                                   char32_t high) {
  const __m128i lows = _mm_set1_epi32(int(low));
  const __m128i flip = _mm_set1_epi32(int(sign_bit));
  const __m128i bound = _mm_set1_epi32(int((high - low) ^ sign_bit));
  for (; i + 4 <= length; i += 4) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
    // The subtraction wraps for code points below `low`, so one comparison covers both ends. For
    // 0x20 to 0xFF the bound is 0xDF, flipped to 0x800000DF; 0x1F gives 0xFFFFFFFF, flipped to
    // 0x7FFFFFFF, which is greater as a signed number and so outside.
    const __m128i offset = _mm_xor_si128(_mm_sub_epi32(block, lows), flip);
    // One bit per 32-bit lane: a mask of 0b0100 means the third code point ends the run, at i + 2.
    const unsigned outside = unsigned(_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpgt_epi32(offset, bound))));
    if (outside != 0) return i + lowestSetBit(outside);
  }
  while (i < length && text[i] - low <= high - low) ++i;
  return i;
}

std::size_t leadingInRangeSse2(const char32_t* text, std::size_t length, char32_t low, char32_t high) {
  return leadingInRangeSse2From(text, 0, length, low, high);
}

// Like the range scan, this continues from `i` and returns an index from the start of `words`.
std::size_t leadingZeroWordsSse2From(const std::uint64_t* words, std::size_t i, std::size_t length) {
  const __m128i zero = _mm_setzero_si128();
  for (; i + 4 <= length; i += 4) {
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(words + i));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(words + i + 2));
    // SSE2 has no 64-bit equality, but a word is zero exactly when both its 32-bit halves are. All
    // 16 mask bits set means all four words are zero. Otherwise `i` stays at the start of the
    // block, and the loop below finds which word ended the run.
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_or_si128(low, high), zero)) != 0xFFFF) break;
  }
  while (i < length && words[i] == 0) ++i;
  return i;
}

std::size_t leadingZeroWordsSse2(const std::uint64_t* words, std::size_t length) {
  return leadingZeroWordsSse2From(words, 0, length);
}

void placeCodepointsSse2From(const char32_t* codepoints, std::size_t i, std::size_t length, std::uint64_t base,
                             unsigned shift, std::uint64_t* words) {
  const __m128i bases = _mm_set1_epi64x(std::int64_t(base));
  // The shift is known only at run time, so it goes in a vector register, whose low 64 bits the
  // shift instruction reads as the count for every lane.
  const __m128i count = _mm_cvtsi32_si128(int(shift));
  const __m128i zero = _mm_setzero_si128();
  for (; i + 4 <= length; i += 4) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(codepoints + i));
    // Interleaving with zeros widens code points 0 and 1 to 64 bits here, and 2 and 3 in the next
    // line. Widening has to come before the shift, or bits moved past bit 31 would be lost.
    const __m128i low = _mm_or_si128(bases, _mm_sll_epi64(_mm_unpacklo_epi32(block, zero), count));
    const __m128i high = _mm_or_si128(bases, _mm_sll_epi64(_mm_unpackhi_epi32(block, zero), count));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(words + i), low);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(words + i + 2), high);
  }
  // The last one to three words are written singly, so nothing past `length` is touched.
  for (; i < length; ++i) words[i] = base | std::uint64_t(codepoints[i]) << shift;
}

void placeCodepointsSse2(const char32_t* codepoints, std::size_t length, std::uint64_t base, unsigned shift,
                         std::uint64_t* words) {
  placeCodepointsSse2From(codepoints, 0, length, base, shift, words);
}

// The SSE2 scan with eight lanes to a block; `low` must not exceed `high` here either.
[[gnu::target("avx2")]] std::size_t leadingInRangeAvx2(const char32_t* text, std::size_t length, char32_t low,
                                                       char32_t high) {
  const __m256i lows = _mm256_set1_epi32(int(low));
  const __m256i flip = _mm256_set1_epi32(int(sign_bit));
  const __m256i bound = _mm256_set1_epi32(int((high - low) ^ sign_bit));
  std::size_t i = 0;
  for (; i + 8 <= length; i += 8) {
    const __m256i block = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text + i));
    const __m256i offset = _mm256_xor_si256(_mm256_sub_epi32(block, lows), flip);
    const unsigned outside = unsigned(_mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpgt_epi32(offset, bound))));
    if (outside != 0) return i + lowestSetBit(outside);
  }
  // Fewer than eight code points are left and all before `i` are in range, so the index returned
  // is the length of the whole run.
  return leadingInRangeSse2From(text, i, length, low, high);
}

[[gnu::target("avx2")]] std::size_t leadingZeroWordsAvx2(const std::uint64_t* words, std::size_t length) {
  std::size_t i = 0;
  for (; i + 8 <= length; i += 8) {
    const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(words + i));
    const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(words + i + 4));
    const __m256i both = _mm256_or_si256(low, high);
    // testz gives 1 only when its operands share no set bit; with the same value on both sides
    // that means all eight words are zero. On a break, the SSE2 variant rescans this block from
    // its start to find the word.
    if (_mm256_testz_si256(both, both) == 0) break;
  }
  return leadingZeroWordsSse2From(words, i, length);
}

[[gnu::target("avx2")]] void placeCodepointsAvx2(const char32_t* codepoints, std::size_t length, std::uint64_t base,
                                                 unsigned shift, std::uint64_t* words) {
  const __m256i bases = _mm256_set1_epi64x(std::int64_t(base));
  const __m128i count = _mm_cvtsi32_si128(int(shift));
  std::size_t i = 0;
  for (; i + 8 <= length; i += 8) {
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(codepoints + i));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(codepoints + i + 4));
    // This widening keeps the code points in order across the whole 256-bit register. The 256-bit
    // unpack instructions work within each 128-bit half, so they would put the words out of order.
    const __m256i first = _mm256_or_si256(bases, _mm256_sll_epi64(_mm256_cvtepu32_epi64(low), count));
    const __m256i second = _mm256_or_si256(bases, _mm256_sll_epi64(_mm256_cvtepu32_epi64(high), count));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(words + i), first);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(words + i + 4), second);
  }
  placeCodepointsSse2From(codepoints, i, length, base, shift, words);
}

}  // namespace

// The header's extern declarations give these constants external linkage; a namespace-scope const
// would otherwise be private to its file. The initialisers follow the field order of
// CellRunKernels.
const CellRunKernels sse2_cell_run_kernels{leadingInRangeSse2, leadingZeroWordsSse2, placeCodepointsSse2};
const CellRunKernels avx2_cell_run_kernels{leadingInRangeAvx2, leadingZeroWordsAvx2, placeCodepointsAvx2};

}  // namespace nimbrel::terminal::simd

#endif
