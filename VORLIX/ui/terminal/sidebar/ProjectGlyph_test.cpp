/*
 * Checks the glyph's proportions with a cache of its own on a hand-run queue.
 */
#include "ui/terminal/sidebar/ProjectGlyph.h"

#include <gtest/gtest.h>

#include "base/testing/ManualMainQueue.h"

namespace vorlix::ui {
namespace {

TEST(ProjectGlyph, TheInitialAndTheSymbolScaleWithTheSquare) {
  vorlix::testing::ManualMainQueue queue;
  ProjectIconCache cache(queue);
  TerminalProject project;
  project.name = "acme";
  struct Case {
    double size;
    double initial;
    double symbol;
  };
  // The factors are 0.55 for the initial and 0.7 for the symbol, so a square of 26 gives 14.3 and
  // 18.2.
  for (const Case row : {Case{20, 11, 14}, Case{26, 14.3, 18.2}}) {
    const ProjectGlyph glyph(project, row.size, cache);
    EXPECT_DOUBLE_EQ(glyph.initialFont().pointSizeF(), row.initial);
    EXPECT_DOUBLE_EQ(glyph.symbolPoints(), row.symbol);
    EXPECT_EQ(glyph.size(), QSize(int(row.size), int(row.size)));
    EXPECT_EQ(glyph.face(), TileFace::initial);
  }
}

}  // namespace
}  // namespace vorlix::ui
