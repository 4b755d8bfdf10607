#include "terminal/windows/GridContentSize.h"

#include <cmath>

namespace vorlix {
namespace {

// The points of one side: `cells` cells and the pixels around the cells
// the report counted, rounded up to whole points.
double sidePoints(std::uint32_t reportedPx, std::uint16_t reportedCells, std::uint32_t cellPx, std::uint16_t cells,
                  double scale) {
  const double around = double(reportedPx) - double(reportedCells) * cellPx;
  return std::ceil((double(cells) * cellPx + around) / scale);
}

}  // namespace

std::optional<Size> gridContentSize(const SurfaceSize& reported, double contentScale, GridCells cells) {
  if (reported.columns == 0 || reported.rows == 0 || reported.cellWidthPx == 0 || reported.cellHeightPx == 0 ||
      contentScale <= 0) {
    return std::nullopt;
  }
  return Size{sidePoints(reported.widthPx, reported.columns, reported.cellWidthPx, cells.columns, contentScale),
              sidePoints(reported.heightPx, reported.rows, reported.cellHeightPx, cells.rows, contentScale)};
}

}  // namespace vorlix
