#include "termio/SizeReport.h"

#include <gtest/gtest.h>

namespace nimbrel::termio {
namespace {

TEST(SizeReport, EncodesTheGridAndCellSizes) {
  struct Case {
    std::string_view name;
    SizeReport kind;
    SurfaceSize size;
    std::string_view report;
  };
  constexpr SurfaceSize screen{.screen_width = 800, .screen_height = 600, .cell_width = 10, .cell_height = 20};
  constexpr SurfaceSize padded{.screen_width = 805, .screen_height = 612, .cell_width = 10, .cell_height = 20,
                               .padding_top = 4, .padding_bottom = 4, .padding_right = 2, .padding_left = 3};
  constexpr SurfaceSize tiny{.screen_width = 8, .screen_height = 15, .cell_width = 10, .cell_height = 20};
  const Case cases[] = {
      {"rows and columns", SizeReport::csi_18_t, screen, "\x1b[8;30;80t"},
      {"the text area in pixels", SizeReport::csi_14_t, screen, "\x1b[4;600;800t"},
      {"one cell", SizeReport::csi_16_t, screen, "\x1b[6;20;10t"},
      {"in-band: rows, columns, height, width", SizeReport::mode_2048, screen, "\x1b[48;30;80;600;800t"},
      {"padding is not text area", SizeReport::mode_2048, padded, "\x1b[48;30;80;600;800t"},
      {"a cell larger than the area counts one", SizeReport::csi_18_t, tiny, "\x1b[8;1;1t"},
      {"the area of that one cell", SizeReport::csi_14_t, tiny, "\x1b[4;20;10t"},
      {"no font yet", SizeReport::csi_18_t, SurfaceSize{.screen_width = 800, .screen_height = 600}, "\x1b[8;1;1t"},
  };
  for (const Case& c : cases) {
    SizeReportBuffer buffer;
    EXPECT_EQ(encodeSizeReport(buffer, c.kind, c.size), c.report) << c.name;
  }
}

}  // namespace
}  // namespace nimbrel::termio
