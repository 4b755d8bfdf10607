// png-region on a PNG written by libspng: equal pixels print equal lines,
// the colours it counts and finds most often, and what it refuses.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "RgbaPng.h"
#include "RunCommand.h"
#include "support/TemporaryDirectory.h"

namespace {

using nimbrel::tools::testing::runCommand;
using ::testing::MatchesRegex;

// 6 x 2: two 3 x 2 cells of black, each with one red pixel at its top
// left, and one blue pixel in the second cell's bottom right.
std::string writeFixture(const nimbrel::testing::TemporaryDirectory& folder) {
  std::vector<std::uint8_t> rgba(6 * 2 * 4, 0);
  for (std::size_t pixel = 0; pixel < 12; ++pixel) rgba[pixel * 4 + 3] = 255;
  const auto paint = [&](int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    std::uint8_t* const at = &rgba[std::size_t(y * 6 + x) * 4];
    at[0] = r, at[1] = g, at[2] = b;
  };
  paint(0, 0, 255, 0, 0);
  paint(3, 0, 255, 0, 0);
  paint(5, 1, 0, 0, 255);
  const std::string path = folder / "cells.png";
  EXPECT_TRUE(nimbrel::tools::writeRgbaPng(path, rgba, 6, 2));
  return path;
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> split;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) split.push_back(line);
  return split;
}

TEST(PngRegion, LikePixelsPrintLikeLinesWithTheirColoursAndTheMostFrequent) {
  const nimbrel::testing::TemporaryDirectory folder;
  const std::string png = writeFixture(folder);
  const auto output = runCommand(std::string(PNG_REGION_TOOL) + " " + png +
                                 " 0 0 2 2  3 0 2 2  1 1 2 1  3 0 3 2  0 0 2 1  2 0 2 1");
  ASSERT_EQ(output.status, 0);
  const std::vector<std::string> described = lines(output.out);
  ASSERT_EQ(described.size(), 6u);
  EXPECT_THAT(described[0], MatchesRegex("[0-9a-f]{16} 2 #000000ff"));
  EXPECT_EQ(described[0], described[1]);
  EXPECT_THAT(described[2], MatchesRegex("[0-9a-f]{16} 1 #000000ff"));
  EXPECT_THAT(described[3], MatchesRegex("[0-9a-f]{16} 3 #000000ff"));
  // Red then black, and black then red: the same colours, other pixels.
  EXPECT_EQ(described[4].substr(16), described[5].substr(16));
  EXPECT_NE(described[4], described[5]);
}

TEST(PngRegion, RefusesRectanglesOutsideTheImageAndBadCommandLines) {
  const nimbrel::testing::TemporaryDirectory folder;
  const std::string tool = PNG_REGION_TOOL;
  const std::string png = writeFixture(folder);
  const struct {
    std::string arguments;
    int status;
  } cases[] = {
      {png + " 4 0 3 2", 1}, {png + " 0 1 1 2", 1}, {folder / "missing.png" + " 0 0 1 1", 1},
      {png + " 0 0 0 1", 64}, {png + " 0 0 1", 64},  {png + " 0 0 1 x", 64},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    const auto output = runCommand(tool + " " + c.arguments + " 2>/dev/null");
    EXPECT_EQ(output.status, c.status);
    EXPECT_EQ(output.out, "");
  }
}

}  // namespace
