/*
 * Runs a table of viewports through viewportText. In the third case the text reaches 12 characters
 * with its trailing newlines and is cut back to 9.
 */
#include "ui/app/ViewportText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(ViewportText, KeepsRowsWithoutTheirTrailingBlanksOrTrailingEmptyRows) {
  const struct {
    std::vector<std::string> rows;
    std::string text;
  } cases[] = {
      {{}, ""},
      {{"", "   ", ""}, ""},
      {{"$ ls   ", "a  b  ", "", "  ", ""}, "$ ls\na  b"},
      {{"", "  x", "", "y"}, "\n  x\n\ny"},
      {{"héllo  ", "wörld"}, "héllo\nwörld"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(vorlix::ui::viewportText(c.rows), c.text) << testing::PrintToString(c.rows);
  }
}

}  // namespace
