/*
 * Decodes a buffer in two steps: the first finds the stopping point, at the first ESC or before an
 * unfinished tail, and the second turns the bytes ahead of it into code points. The second step
 * tries the bulk kernels for ASCII and three-byte runs and falls back to one sequence at a time.
 * The kernels come from a table picked by instruction set, and the overload without an Isa keeps
 * its pick in an atomic pointer.
 */
#include "terminal/simd/Utf8Decode.h"

#include <atomic>
#include <cassert>

#include "terminal/simd/Utf8Kernels.h"
#include "terminal/simd/Utf8ThreeByte.h"

namespace nimbrel::terminal::simd {
namespace {

constexpr char32_t replacement = 0xFFFD;

constexpr bool isContinuation(std::uint8_t byte) { return (byte & 0xC0) == 0x80; }

// Holds only for leads from C2 to F4, a range endBeforeUnfinished checks before it calls.
constexpr std::size_t sequenceLength(std::uint8_t lead) { return lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4; }

struct Sequence {
  char32_t codepoint;   // U+FFFD when ill-formed
  std::uint8_t length;  // bytes used: the maximal ill-formed subpart when ill-formed
};

// Decodes the character at `bytes` (length > 0) by the Unicode Standard's rule
// for U+FFFD substitution of maximal subparts.
constexpr Sequence decodeSequence(const std::uint8_t* bytes, std::size_t length) {
  const std::uint8_t lead = bytes[0];
  if (lead < 0x80) return {lead, 1};
  // Most text takes one of these two roads.
  if (lead >= 0xC2 && lead < 0xE0 && length >= 2 && isContinuation(bytes[1])) {
    return {char32_t(lead & 0x1F) << 6 | (bytes[1] & 0x3Fu), 2};
  }
  if (length >= 3 && isCommonThreeByte(bytes)) return {threeByteCodepoint(bytes), 3};
  if (lead < 0xC2 || lead > 0xF4) return {replacement, 1};
  // The lead byte decides the range of the second byte: it rules out overlong
  // forms, surrogates and code points above U+10FFFF.
  const std::uint8_t low = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
  // ED A0 80, a surrogate, fails here because A0 is above 9F: ED alone becomes U+FFFD, then A0 and
  // 80 each become another as stray continuations.
  const std::uint8_t high = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
  if (length < 2 || bytes[1] < low || bytes[1] > high) return {replacement, 1};
  const char32_t second = bytes[1] & 0x3F;
  if (lead < 0xE0) return {char32_t(lead & 0x1F) << 6 | second, 2};
  // The byte that breaks the sequence is not used up: E2 82 28 gives U+FFFD for the first two
  // bytes, and 28 is then decoded as an ordinary parenthesis.
  if (length < 3 || !isContinuation(bytes[2])) return {replacement, 2};
  const char32_t third = bytes[2] & 0x3F;
  if (lead < 0xF0) return {char32_t(lead & 0x0F) << 12 | second << 6 | third, 3};
  if (length < 4 || !isContinuation(bytes[3])) return {replacement, 3};
  return {char32_t(lead & 0x07) << 18 | second << 12 | third << 6 | (bytes[3] & 0x3Fu), 4};
}

// Where decoding stops in input without an ESC: before a valid but unfinished
// sequence at the end, else at the end.
std::size_t endBeforeUnfinished(const std::uint8_t* bytes, std::size_t length) {
  // An unfinished sequence has at most three bytes, so its lead always lies within the last four.
  const std::size_t earliest = length > 4 ? length - 4 : 0;
  for (std::size_t i = length; i-- > earliest;) {
    if (isContinuation(bytes[i])) continue;
    const std::uint8_t lead = bytes[i];
    const std::size_t present = length - i;
    // A cut but valid prefix decodes as one ill-formed piece that covers all the bytes present. E2
    // 82 gives length 2 of 2 and is held back; E0 80 gives length 1 of 2 and is not.
    const bool unfinished = lead >= 0xC2 && lead <= 0xF4 && present < sequenceLength(lead) &&
                            decodeSequence(bytes + i, present).length == present;
    return unfinished ? i : length;
  }
  return length;
}

std::size_t decodeStretch(const Utf8Kernels& kernels, const std::uint8_t* bytes, std::size_t length,
                          char32_t* out) {
  std::size_t read = 0;
  std::size_t written = 0;
  while (read < length) {
    if (bytes[read] < 0x80) {
      // The kernel may write up to length - read entries, more than it reports. They fit because
      // written never exceeds read, and later decoding overwrites the surplus.
      const std::size_t ascii = kernels.widen_ascii(bytes + read, length - read, out + written);
      read += ascii;
      written += ascii;
      continue;
    }
    if (const std::size_t three = kernels.widen_three_byte(bytes + read, length - read, out + written); three != 0) {
      read += 3 * three;
      written += three;
      continue;
    }
    // Uses at least one byte even when ill-formed, so the loop always advances.
    const Sequence sequence = decodeSequence(bytes + read, length - read);
    out[written++] = sequence.codepoint;
    read += sequence.length;
  }
  return written;
}

DecodedUtf8 decode(const Utf8Kernels& kernels, std::span<const std::uint8_t> input, std::span<char32_t> output) {
  assert(output.size() >= input.size());
  const std::size_t esc_at = kernels.find_esc(input.data(), input.size());
  // Before an ESC nothing is held back, since no later byte can complete the sequence: E2 82 1B
  // ends at 2 and yields one U+FFFD.
  const std::size_t end = esc_at < input.size() ? esc_at : endBeforeUnfinished(input.data(), input.size());
  return {end, decodeStretch(kernels, input.data(), end, output.data())};
}

std::size_t findEscScalar(const std::uint8_t* bytes, std::size_t length) {
  for (std::size_t i = 0; i < length; ++i) {
    if (bytes[i] == esc) return i;
  }
  return length;
}

std::size_t widenAsciiScalar(const std::uint8_t* bytes, std::size_t length, char32_t* out) {
  std::size_t i = 0;
  for (; i < length && bytes[i] < 0x80; ++i) out[i] = bytes[i];
  return i;
}

std::size_t widenThreeByteScalar(const std::uint8_t* bytes, std::size_t length, char32_t* out) {
  return widenThreeByteFrom(bytes, 0, length, out);
}

const Utf8Kernels& kernelsOf(Isa isa) {
  switch (isa) {
    case Isa::scalar:
      return scalar_utf8_kernels;
    case Isa::sse2:
#if defined(__x86_64__)
      return sse2_utf8_kernels;
#else
      break;
#endif
    case Isa::avx2:
#if defined(__x86_64__)
      return avx2_utf8_kernels;
#else
      break;
#endif
  }
  return scalar_utf8_kernels;
}

// Null until the first call picks the processor's best variant.
std::atomic<const Utf8Kernels*> chosen_kernels{nullptr};

}  // namespace

const Utf8Kernels scalar_utf8_kernels{findEscScalar, widenAsciiScalar, widenThreeByteScalar};

DecodedUtf8 decodeUtf8UntilEsc(std::span<const std::uint8_t> input, std::span<char32_t> output) {
  const Utf8Kernels* kernels = chosen_kernels.load(std::memory_order_relaxed);
  if (kernels == nullptr) {
    // Threads that race here compute the same pointer to a constant table, so a repeated store is
    // harmless and relaxed order is enough.
    kernels = &kernelsOf(bestIsa());
    chosen_kernels.store(kernels, std::memory_order_relaxed);
  }
  return decode(*kernels, input, output);
}

DecodedUtf8 decodeUtf8UntilEsc(Isa isa, std::span<const std::uint8_t> input, std::span<char32_t> output) {
  assert(supported(isa));
  return decode(kernelsOf(isa), input, output);
}

}  // namespace nimbrel::terminal::simd
