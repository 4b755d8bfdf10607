#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "RunCommand.h"

namespace {

using Output = nimbrel::tools::testing::CommandOutput;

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
  const Output holed = run(
      "fill --size 3x3 --aa span --rule even_odd --path \"M0 0 L3 0 L3 3 L0 3 Z M1 1 L2 1 L2 2 L1 2 Z\" --pgm");
  EXPECT_EQ(holed.out, "P2\n3 3\n255\n255 255 255\n255 0 255\n255 255 255\n");
}

TEST(NimbrelRaster, RefusesBadInputAndOpenPaths) {
  EXPECT_EQ(run("fill --size 4x4 --path \"M1 1 L3 1\" --aa bogus --pgm").status, 2);
  EXPECT_EQ(run("fill --size 4x4 --path \"M1 1 Q3 1\" --pgm").status, 2);
  EXPECT_EQ(run("fill --size 4x4 --path \"M1 1 L3 1 L3 3\" --pgm").status, 1);
}

}  // namespace
