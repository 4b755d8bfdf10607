#include "termio/SizeReport.h"

#include <fmt/format.h>

namespace nimbrel::termio {

std::string_view encodeSizeReport(SizeReportBuffer& buffer, SizeReport kind, const SurfaceSize& size) noexcept {
  const GridSize grid = gridSize(size);
  const std::uint64_t width = std::uint64_t(grid.columns) * size.cell_width;
  const std::uint64_t height = std::uint64_t(grid.rows) * size.cell_height;
  const auto written = [&](auto result) { return std::string_view(buffer.data(), result.out); };
  switch (kind) {
    case SizeReport::mode_2048:
      return written(fmt::format_to_n(buffer.data(), buffer.size(), "\x1b[48;{};{};{};{}t", grid.rows, grid.columns,
                                      height, width));
    case SizeReport::csi_14_t:
      return written(fmt::format_to_n(buffer.data(), buffer.size(), "\x1b[4;{};{}t", height, width));
    case SizeReport::csi_16_t:
      return written(
          fmt::format_to_n(buffer.data(), buffer.size(), "\x1b[6;{};{}t", size.cell_height, size.cell_width));
    case SizeReport::csi_18_t:
      return written(fmt::format_to_n(buffer.data(), buffer.size(), "\x1b[8;{};{}t", grid.rows, grid.columns));
  }
  return {};
}

}  // namespace nimbrel::termio
