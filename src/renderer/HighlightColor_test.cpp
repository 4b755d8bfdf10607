/*
 * Compares highlightColor with a table of hand-worked tints that covers the four kinds, kinds
 * above 3 and the alpha limits 0 and 255.
 */
#include "renderer/HighlightColor.h"

#include <gtest/gtest.h>

#include <ostream>

namespace nimbrel::renderer {

// googletest finds this by argument-dependent lookup, so it has to stand in Rgba's own namespace,
// outside the unnamed one. The casts print numbers where the stream would print characters.
void PrintTo(Rgba color, std::ostream* out) {
  *out << '(' << int(color.r) << ", " << int(color.g) << ", " << int(color.b) << ", " << int(color.a) << ')';
}

namespace {

TEST(HighlightColor, PremultipliesTheBaseColourOfItsKind) {
  struct Case {
    std::uint8_t kind;
    std::uint8_t alpha;
    Rgba expected;
    const char* reason;
  };
  // For kind 2 at 128, 64 * 128 / 255 = 32.1 and 200 * 128 / 255 = 100.4, which give 32 and 100.
  const Case cases[] = {
      {0, 200, {141, 141, 200, 200}, "the renderer's strong tint of kind 0"},
      {0, 96, {67, 67, 96, 96}, "its faint tint: 180 * 96 / 255 = 67.76 rounds down"},
      {1, 200, {200, 156, 50, 200}, "kind 1 strong"},
      {1, 96, {96, 75, 24, 96}, "kind 1 faint"},
      {2, 128, {32, 100, 128, 128}, "kind 2"},
      {3, 255, {0, 0, 0, 255}, "kind 3 is black"},
      {5, 200, {200, 156, 50, 200}, "only the low two bits count: 5 is kind 1"},
      {254, 96, {24, 75, 96, 96}, "254 is kind 2"},
      {0, 0, {0, 0, 0, 0}, "alpha 0 is nothing"},
      {2, 0, {0, 0, 0, 0}, "whatever the kind"},
      {0, 255, {180, 180, 255, 255}, "alpha 255 is the base colour"},
      {1, 255, {255, 200, 64, 255}, "of every kind"},
      {2, 255, {64, 200, 255, 255}, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(highlightColor(c.kind, c.alpha), c.expected) << "kind " << int(c.kind) << " alpha " << int(c.alpha)
                                                           << ": " << c.reason;
  }
}

}  // namespace
}  // namespace nimbrel::renderer
