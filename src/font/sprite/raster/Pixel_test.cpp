/*
 * Checks how a pixel's value is read in its own format and rewritten in another, through tables
 * whose rows carry a reason that is printed on a mismatch. Widening repeats the alpha bits over
 * the wider field, narrowing keeps the top ones, and colour is lost on the way to an alpha format.
 */
#include "font/sprite/raster/Pixel.h"

#include <gtest/gtest.h>

namespace nimbrel::raster {
namespace {

using enum PixelFormat;

// Value bits outside the format must not leak through: 0x1FF as alpha8 counts as 0xFF. Widening
// multiplies so that full stays full: 7 × 17 = 119 = 0x77, and 15 × 17 = 255.
TEST(RasterPixel, ToAbgr) {
  struct Case {
    Pixel pixel;
    std::uint32_t abgr;
    const char* reason;
  };
  const Case cases[] = {
      {{0x80402010, argb}, 0x80102040, "red and blue change places"},
      {{0x00402010, xrgb}, 0xFF102040, "no alpha: opaque"},
      {{0x12402010, xrgb}, 0xFF102040, "the top byte is ignored"},
      {{0x55402010, xbgr}, 0xFF402010, "already in order, made opaque"},
      {{0x80402010, abgr}, 0x80402010, "unchanged"},
      {{0x1FF, alpha8}, 0xFF000000, "black, higher bits ignored"},
      {{0x7, alpha4}, 0x77000000, "4 bits times 17"},
      {{0x2, alpha2}, 0xAA000000, "2 bits times 85"},
      {{0x1, alpha1}, 0xFF000000, "bit 0 set"},
      {{0x2, alpha1}, 0x00000000, "bit 0 clear"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.pixel.toAbgr(), c.abgr) << std::hex << c.pixel.value << " " << c.reason;
}

// The result is the target's raw value, so alpha2 2 becomes 170 in alpha8 and 170 >> 4 = 10 in
// alpha4. Into alpha1 the top alpha bit decides: 0x80 gives 1, 0x7F gives 0.
TEST(RasterPixel, Convert) {
  struct Case {
    Pixel pixel;
    PixelFormat target;
    std::uint32_t value;
    const char* reason;
  };
  const Case cases[] = {
      {{2, alpha2}, alpha8, 170, "2 bits widened"},
      {{2, alpha2}, alpha4, 10, "2 bits into 4: times 5"},
      {{0x80000000, abgr}, alpha1, 1, "top bit of the alpha"},
      {{0x7F000000, abgr}, alpha1, 0, "top bit clear"},
      {{0x80800000, argb}, abgr, 0x80000080, "half-transparent red keeps its alpha"},
      {{0x80800000, argb}, xbgr, 0x00000080, "the alpha is dropped"},
      {{0x80800000, argb}, xrgb, 0x00800000, "the alpha is dropped in place"},
      {{0x00102030, xrgb}, argb, 0xFF102030, "opaque"},
      {{0x00102030, xrgb}, alpha4, 15, "opaque in 4 bits"},
      {{0xC8, alpha8}, alpha4, 0xC, "8 bits into 4: the top"},
      {{0xC8, alpha8}, alpha2, 3, "8 bits into 2"},
      {{0xC, alpha4}, alpha2, 3, "4 bits into 2"},
      {{0x8, alpha4}, alpha1, 1, "bit 3 of 4"},
      {{0x7, alpha4}, alpha1, 0, "bit 3 of 4 clear"},
      {{0x2, alpha2}, alpha1, 1, "bit 1 of 2"},
      {{0x1, alpha1}, alpha2, 3, "one bit into 2: all ones"},
      {{0x1, alpha1}, alpha4, 15, "one bit into 4: all ones"},
      {{0x9, alpha4}, argb, 0x99000000, "black with the alpha widened"},
      {{0x9, alpha4}, xrgb, 0, "black over black"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.pixel.convert(c.target), c.value) << c.reason;
}

}  // namespace
}  // namespace nimbrel::raster
