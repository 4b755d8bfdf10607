/*
 * Runs the raster tool on small paths and compares the plain-text PGM it prints with pictures
 * written out by hand. The shapes are chosen so that every expected sample is 0 or 255. The
 * refusal tests tell a usage error, status 2, from a request that parses but cannot be drawn,
 * status 1.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

#include "RunCommand.h"

namespace {

using Output = nimbrel::tools::testing::CommandOutput;

// The arguments go through a shell, so path data with spaces needs its own quotes; stderr is
// dropped to leave only the picture in the output.
Output run(const std::string& arguments) {
  return nimbrel::tools::testing::runCommand(std::string(NIMBREL_RASTER_TOOL) + " " + arguments + " 2>/dev/null");
}

TEST(NimbrelRaster, PrintsTheAliasedSquareAsPgm) {
  const Output output = run("fill --size 4x4 --aa none --path \"M1 1 L3 1 L3 3 L1 3 Z\" --pgm");
  EXPECT_EQ(output.status, 0);
  EXPECT_EQ(output.out, "P2\n4 4\n255\n0 0 0 0\n0 255 255 0\n0 255 255 0\n0 0 0 0\n");
}

TEST(NimbrelRaster, TransformsFormatsAndRules) {
  const Output moved =
      run("fill --size 4x2 --aa mask --format argb --transform 1,0,0,1,1,0 --path \"M0 0 L1 0 L1 2 L0 2 Z\" --pgm");
  EXPECT_EQ(moved.out, "P2\n4 2\n255\n0 255 0 0\n0 255 0 0\n");
  // Both squares wind the same way, so a nonzero rule would fill the middle pixel.
  const Output holed = run(
      "fill --size 3x3 --aa span --rule even_odd --path \"M0 0 L3 0 L3 3 L0 3 Z M1 1 L2 1 L2 2 L1 2 Z\" --pgm");
  EXPECT_EQ(holed.out, "P2\n3 3\n255\n255 255 255\n255 0 255\n255 255 255\n");
}

TEST(NimbrelRaster, RefusesBadInputAndOpenPaths) {
  EXPECT_EQ(run("fill --size 4x4 --path \"M1 1 L3 1\" --aa bogus --pgm").status, 2);
  EXPECT_EQ(run("fill --size 4x4 --path \"M1 1 Q3 1\" --pgm").status, 2);
  EXPECT_EQ(run("fill --size 4x4 --path \"M1 1 L3 1 L3 3\" --pgm").status, 1);
}

TEST(NimbrelRaster, StrokesWithWidthCapsDashesAndHairlines) {
  const std::string zeros(12, '0');
  const auto pgmRows = [](const std::vector<std::string>& rows) {
    std::string text = "P2\n12 8\n255\n";
    for (const std::string& row : rows) text += row + "\n";
    return text;
  };
  const std::string blank = "0 0 0 0 0 0 0 0 0 0 0 0";
  const std::string butt = "255 255 255 255 255 255 255 255 255 255 0 0";
  // Width 2 about y = 5 covers y from 4 to 6, which is rows 4 and 5; the butt cap ends at x = 10.
  const Output line = run("stroke --size 12x8 --aa none --width 2 --cap butt --path \"M0 5 L10 5\" --pgm");
  EXPECT_EQ(line.status, 0);
  EXPECT_EQ(line.out, pgmRows({blank, blank, blank, blank, butt, butt, blank, blank}));

  const std::string dashed = "255 255 0 0 255 255 0 0 255 255 0 0";
  EXPECT_EQ(run("stroke --size 12x8 --aa none --dash 2,2 --path \"M0 5 L12 5\" --pgm").out,
            pgmRows({blank, blank, blank, blank, dashed, dashed, blank, blank}));
  // An offset of 1 starts one pixel into the first dash: one on, two off, two on, until column 11
  // opens a new dash.
  const std::string shifted = "255 0 0 255 255 0 0 255 255 0 0 255";
  EXPECT_EQ(run("stroke --size 12x8 --aa none --dash 2,2 --dash-offset 1 --path \"M0 5 L12 5\" --pgm").out,
            pgmRows({blank, blank, blank, blank, shifted, shifted, blank, blank}));

  const std::string hair = "0 0 255 255 255 255 255 255 0 0 0 0";
  // A hairline ignores the width of 5: one row, with both end pixels, 2 and 7, drawn.
  EXPECT_EQ(run("stroke --size 12x8 --hairline --width 5 --path \"M2 3 L7 3\" --pgm").out,
            pgmRows({blank, blank, blank, hair, blank, blank, blank, blank}));
  // The width is measured where the transformation maps from.
  const std::string wide = "255 255 255 255 255 255 255 255 255 255 255 255";
  // The default width of 2 spans y from 1 to 3, which doubles to 2 to 6: rows 2 to 5.
  EXPECT_EQ(run("stroke --size 12x8 --aa none --transform 1,0,0,2,0,0 --path \"M0 2 L12 2\" --pgm").out,
            pgmRows({blank, blank, wide, wide, wide, wide, blank, blank}));
}

TEST(NimbrelRaster, RefusesBadStrokeOptions) {
  for (const char* options : {"--cap bogus", "--join pointy", "--width", "--width x", "--dash", "--rule"}) {
    EXPECT_EQ(run(std::string("stroke --size 4x4 --path \"M0 1 L3 1\" --pgm ") + options).status, 2) << options;
  }
  EXPECT_EQ(run("fill --size 4x4 --path \"M0 1 L3 1 Z\" --width 2 --pgm").status, 2) << "a stroke option on a fill";
  EXPECT_EQ(run("stroke --size 4x4 --transform 0,0,0,0,0,0 --path \"M0 1 L3 1\" --pgm").status, 1);
}

}  // namespace
