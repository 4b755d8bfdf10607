/*
 * Holds every kernel table the running processor supports to plain loops that give the expected
 * answers. Lengths from 0 to 40 take in empty input, several whole vectors of either width and
 * every size of remainder. The tables are called directly, because the inline wrappers would keep
 * short runs away from the kernels.
 */
#include "terminal/simd/CellRuns.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace nimbrel::terminal::simd {
namespace {

// Calling the kernels of an unsupported set could stop the test with an illegal instruction, so
// those are left out.
std::vector<Isa> supportedIsas() {
  std::vector<Isa> isas;
  for (const Isa isa : all_isas) {
    if (supported(isa)) isas.push_back(isa);
  }
  return isas;
}

// The plain reading of each kernel, to hold every variant against.
std::size_t expectedInRange(const std::vector<char32_t>& text, char32_t low, char32_t high) {
  // Compares with both ends directly instead of using the kernels' wrapping subtraction, so a
  // mistake in that step would not be repeated here.
  std::size_t n = 0;
  while (n < text.size() && text[n] >= low && text[n] <= high) ++n;
  return n;
}

std::size_t expectedZeros(const std::vector<std::uint64_t>& words) {
  std::size_t n = 0;
  while (n < words.size() && words[n] == 0) ++n;
  return n;
}

// Every length up to a few vectors, the run ending at every place, with
// values at and just past both ends of the range.
TEST(CellRunKernels, RunsInARangeEndWhereTheFirstCodePointOutsideIs) {
  const struct {
    // The last range straddles the top bit, where signed and unsigned order differ; {0, 0} is a
    // single value with nothing below it.
    char32_t low, high;
  } ranges[] = {{0x20, 0xFF}, {0x100, 0xFFFF'FFFF}, {0, 0}, {0x7FFF'FFFF, 0x8000'0000}};
  std::mt19937 random(1);
  for (const Isa isa : supportedIsas()) {
    const CellRunKernels& kernels = cellRunKernels(isa);
    for (const auto& [low, high] : ranges) {
      const char32_t inside[] = {low, high, char32_t(low + (high - low) / 2)};
      // These are candidates only: some fall inside some ranges, as 0x10FFFF does in the second,
      // where high + 1 also wraps to 0. The expected count is therefore taken from the text and
      // not from `end`.
      const char32_t outside[] = {char32_t(low - 1), char32_t(high + 1), 0x1F, 0x10FFFF, 0xFFFF'FFFF, 0};
      for (std::size_t length = 0; length <= 40; ++length) {
        for (std::size_t end = 0; end <= length; ++end) {
          std::vector<char32_t> text(length);
          for (std::size_t k = 0; k < length; ++k) text[k] = inside[random() % 3];
          for (std::size_t k = end; k < length; ++k) {
            // A candidate is always placed at `end`; the places after it mix both kinds, so a
            // kernel must report the first one outside, not a later one.
            if (random() % 2 == 0 || k == end) text[k] = outside[random() % 6];
          }
          EXPECT_EQ(kernels.leading_in_range(text.data(), text.size(), low, high), expectedInRange(text, low, high))
              << isaName(isa) << " range " << std::uint32_t(low) << "-" << std::uint32_t(high) << " length " << length
              << " end " << end;
        }
      }
    }
  }
}

TEST(CellRunKernels, ZeroWordsCountUpToTheFirstWordWithAnyBitSet) {
  for (const Isa isa : supportedIsas()) {
    const CellRunKernels& kernels = cellRunKernels(isa);
    for (std::size_t length = 0; length <= 40; ++length) {
      for (std::size_t set = 0; set <= length; ++set) {
        // The lowest bit, the lowest bit of the upper half and the top bit: a kernel that looked
        // at only half of each word would miss some of them.
        for (const std::uint64_t bit : {std::uint64_t{1}, std::uint64_t{1} << 32, std::uint64_t{1} << 63}) {
          std::vector<std::uint64_t> words(length, 0);
          // With `set` equal to `length`, all words stay zero and the whole length is expected.
          if (set < length) words[set] = bit;
          // A second nonzero word, often in the same vector, catches a kernel that reports the
          // wrong one.
          if (set + 3 < length) words[set + 3] = ~std::uint64_t{0};
          EXPECT_EQ(kernels.leading_zero_words(words.data(), words.size()), expectedZeros(words))
              << isaName(isa) << " length " << length << " set at " << set;
        }
      }
    }
  }
}

TEST(CellRunKernels, PlacedCodePointsSitAtTheirShiftOverTheBaseAndNothingPastTheEndIsWritten) {
  std::mt19937 random(2);
  const std::uint64_t base = 0xABCD'0000'0000'0003;
  for (const Isa isa : supportedIsas()) {
    const CellRunKernels& kernels = cellRunKernels(isa);
    for (const unsigned shift : {0u, 2u, 11u}) {
      for (std::size_t length = 0; length <= 40; ++length) {
        std::vector<char32_t> codepoints(length);
        for (char32_t& c : codepoints) c = char32_t(random() % 0x110000);
        // The extra word at the end is a guard: it must still hold 0x5555 after the call.
        std::vector<std::uint64_t> words(length + 1, 0x5555);
        kernels.place_codepoints(codepoints.data(), length, base, shift, words.data());
        for (std::size_t k = 0; k < length; ++k) {
          ASSERT_EQ(words[k], base | std::uint64_t(codepoints[k]) << shift) << isaName(isa) << " at " << k;
        }
        EXPECT_EQ(words[length], 0x5555u) << isaName(isa) << " length " << length;
      }
    }
  }
}

}  // namespace
}  // namespace nimbrel::terminal::simd
