// The SSE2 and AVX2 variants of the UTF-8 decoder's kernels. SSE2 is part of
// the x86-64 baseline; the AVX2 functions carry their own target attribute
// and run only where the processor has it.

#if defined(__x86_64__)

#include <immintrin.h>

#include "terminal/simd/Utf8Kernels.h"
#include "terminal/simd/Utf8ThreeByte.h"

namespace nimbrel::terminal::simd {
namespace {

std::size_t findEscTail(const std::uint8_t* bytes, std::size_t from, std::size_t length) {
  for (std::size_t i = from; i < length; ++i) {
    if (bytes[i] == esc) return i;
  }
  return length;
}

std::size_t widenAsciiTail(const std::uint8_t* bytes, std::size_t from, std::size_t length, char32_t* out) {
  std::size_t i = from;
  for (; i < length && bytes[i] < 0x80; ++i) out[i] = bytes[i];
  return i;
}

// Index of the lowest set bit of a non-zero mask.
unsigned firstSet(unsigned mask) { return unsigned(__builtin_ctz(mask)); }

// From `from` on, 16 bytes at a time, then byte by byte.
std::size_t findEscSse2From(const std::uint8_t* bytes, std::size_t from, std::size_t length) {
  const __m128i escs = _mm_set1_epi8(esc);
  std::size_t i = from;
  for (; i + 16 <= length; i += 16) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
    const unsigned hits = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(block, escs)));
    if (hits != 0) return i + firstSet(hits);
  }
  return findEscTail(bytes, i, length);
}

std::size_t findEscSse2(const std::uint8_t* bytes, std::size_t length) { return findEscSse2From(bytes, 0, length); }

// From `from` on, 16 bytes at a time while they are all ASCII, then byte by
// byte. A block is widened whole before it is looked at: the code points past
// its ASCII prefix are overwritten by the decoding that follows.
std::size_t widenAsciiSse2From(const std::uint8_t* bytes, std::size_t from, std::size_t length, char32_t* out) {
  const __m128i zero = _mm_setzero_si128();
  std::size_t i = from;
  for (; i + 16 <= length; i += 16) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
    const __m128i low = _mm_unpacklo_epi8(block, zero);
    const __m128i high = _mm_unpackhi_epi8(block, zero);
    auto* words = reinterpret_cast<__m128i*>(out + i);
    _mm_storeu_si128(words + 0, _mm_unpacklo_epi16(low, zero));
    _mm_storeu_si128(words + 1, _mm_unpackhi_epi16(low, zero));
    _mm_storeu_si128(words + 2, _mm_unpacklo_epi16(high, zero));
    _mm_storeu_si128(words + 3, _mm_unpackhi_epi16(high, zero));
    const unsigned high_bits = unsigned(_mm_movemask_epi8(block));
    if (high_bits != 0) return i + firstSet(high_bits);
  }
  return widenAsciiTail(bytes, i, length, out);
}

std::size_t widenAsciiSse2(const std::uint8_t* bytes, std::size_t length, char32_t* out) {
  return widenAsciiSse2From(bytes, 0, length, out);
}

// The AVX2 variants take 32 bytes at a time and leave the rest to SSE2.
[[gnu::target("avx2")]] std::size_t findEscAvx2(const std::uint8_t* bytes, std::size_t length) {
  const __m256i escs = _mm256_set1_epi8(esc);
  std::size_t i = 0;
  for (; i + 32 <= length; i += 32) {
    const __m256i block = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + i));
    const unsigned hits = unsigned(_mm256_movemask_epi8(_mm256_cmpeq_epi8(block, escs)));
    if (hits != 0) return i + firstSet(hits);
  }
  return findEscSse2From(bytes, i, length);
}

[[gnu::target("avx2")]] std::size_t widenAsciiAvx2(const std::uint8_t* bytes, std::size_t length, char32_t* out) {
  std::size_t i = 0;
  for (; i + 32 <= length; i += 32) {
    const __m256i block = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + i));
    const __m128i low = _mm256_castsi256_si128(block);
    const __m128i high = _mm256_extracti128_si256(block, 1);
    auto* words = reinterpret_cast<__m256i*>(out + i);
    _mm256_storeu_si256(words + 0, _mm256_cvtepu8_epi32(low));
    _mm256_storeu_si256(words + 1, _mm256_cvtepu8_epi32(_mm_srli_si128(low, 8)));
    _mm256_storeu_si256(words + 2, _mm256_cvtepu8_epi32(high));
    _mm256_storeu_si256(words + 3, _mm256_cvtepu8_epi32(_mm_srli_si128(high, 8)));
    const unsigned high_bits = unsigned(_mm256_movemask_epi8(block));
    if (high_bits != 0) return i + firstSet(high_bits);
  }
  return widenAsciiSse2From(bytes, i, length, out);
}

// SSE2 has no byte shuffle to spread the characters with.
std::size_t widenThreeByteSse2(const std::uint8_t* bytes, std::size_t length, char32_t* out) {
  return widenThreeByteFrom(bytes, 0, length, out);
}

// Eight characters from 24 bytes at a time: each 128-bit lane takes 12 of
// them, and the shuffle puts each character's three bytes into a 32-bit word
// of its own, where it is checked and decoded as commonThreeByteOfWord does.
// The loads reach four bytes past the 24.
[[gnu::target("avx2")]] std::size_t widenThreeByteAvx2(const std::uint8_t* bytes, std::size_t length,
                                                       char32_t* out) {
  const __m256i spread = _mm256_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1,  //
                                          0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
  const __m256i lead_bits = _mm256_set1_epi32(0x0F);
  const __m256i form_bits = _mm256_set1_epi32(0xC0C0F0);
  const __m256i form = _mm256_set1_epi32(0x8080E0);
  const __m256i surrogate_bits = _mm256_set1_epi32(0x20FF);
  const __m256i surrogate = _mm256_set1_epi32(0x20ED);
  std::size_t count = 0;
  for (; length - 3 * count >= 28; count += 8) {
    const std::uint8_t* at = bytes + 3 * count;
    const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    const __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 12));
    const __m256i words =
        _mm256_shuffle_epi8(_mm256_inserti128_si256(_mm256_castsi128_si256(first), second, 1), spread);
    const __m256i lead = _mm256_and_si256(words, lead_bits);
    const __m256i well_formed = _mm256_cmpeq_epi32(_mm256_and_si256(words, form_bits), form);
    const __m256i lead_e0 = _mm256_cmpeq_epi32(lead, _mm256_setzero_si256());
    const __m256i is_surrogate = _mm256_cmpeq_epi32(_mm256_and_si256(words, surrogate_bits), surrogate);
    const __m256i common = _mm256_andnot_si256(_mm256_or_si256(lead_e0, is_surrogate), well_formed);
    const __m256i middle = _mm256_srli_epi32(_mm256_and_si256(words, _mm256_set1_epi32(0x3F00)), 2);
    const __m256i last = _mm256_srli_epi32(_mm256_and_si256(words, _mm256_set1_epi32(0x3F0000)), 16);
    const __m256i codepoints = _mm256_or_si256(_mm256_or_si256(_mm256_slli_epi32(lead, 12), middle), last);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + count), codepoints);
    const unsigned taken = unsigned(_mm256_movemask_ps(_mm256_castsi256_ps(common)));
    if (taken != 0xFF) return count + firstSet(~taken);
  }
  return widenThreeByteFrom(bytes, count, length, out);
}

}  // namespace

const Utf8Kernels sse2_utf8_kernels{findEscSse2, widenAsciiSse2, widenThreeByteSse2};
const Utf8Kernels avx2_utf8_kernels{findEscAvx2, widenAsciiAvx2, widenThreeByteAvx2};

}  // namespace nimbrel::terminal::simd

#endif
