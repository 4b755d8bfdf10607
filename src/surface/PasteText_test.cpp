/*
 * Runs each byte value through needsRewrite and rewrite, in both paste modes, to hold the two to
 * the same answer.
 */
#include "surface/PasteText.h"

#include <gtest/gtest.h>

#include <array>

namespace nimbrel::surface::paste {
namespace {

TEST(PasteText, ABytePassesUnchangedExactlyWhenNoRewriteIsNeeded) {
  for (const bool bracketed : {false, true}) {
    // An int, because a std::uint8_t would wrap from 255 to 0 and never end the loop.
    for (int value = 0; value < 256; ++value) {
      std::array<std::uint8_t, 1> byte{std::uint8_t(value)};
      const bool needed = needsRewrite(byte, bracketed);
      rewrite(byte, bracketed);
      EXPECT_EQ(needed, byte[0] != value) << "byte " << value << " bracketed " << bracketed;
    }
  }
}

}  // namespace
}  // namespace nimbrel::surface::paste
