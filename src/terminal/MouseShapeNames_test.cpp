/*
 * Checks the name lookup against one table of names and expected shapes, with hits at both length
 * bounds and misses by length, letter case, separator and a trailing zero byte.
 */
#include "terminal/MouseShapeNames.h"

#include <gtest/gtest.h>

#include <optional>

namespace nimbrel::terminal {
namespace {

TEST(MouseShapeNamesTest, Lookup) {
  const struct {
    std::string_view name;
    std::optional<MouseShape> shape;
  } cases[] = {
      {"default", MouseShape::default_},
      {"left_ptr", MouseShape::default_},
      {"cell", MouseShape::cell},                      // shortest
      {"bottom_right_corner", MouseShape::se_resize},  // longest
      {"zoom-out", MouseShape::zoom_out},
      {"xterm", MouseShape::text},
      {"Default", std::nullopt},  // case matters
      {"e", std::nullopt},
      {"", std::nullopt},
      {"bottom_right_corner_", std::nullopt},
      {"zoom_out", std::nullopt},
      {std::string_view("cell\0", 5), std::nullopt},
  };
  // A mismatch does not stop the loop, so the streamed name tells which row failed.
  for (const auto& c : cases) EXPECT_EQ(mouseShapeFromName(c.name), c.shape) << c.name;
}

}  // namespace
}  // namespace nimbrel::terminal
