#pragma once

// The size reports the io thread writes to the child, formatted from the
// surface's stored size.

#include <array>
#include <cstdint>
#include <string_view>

#include "termio/SurfaceSize.h"

namespace nimbrel::termio {

enum class SizeReport : std::uint8_t {
  // In-band size report on a resize while the mode asks for them.
  mode_2048 = 0,
  // The text area in pixels.
  csi_14_t = 1,
  // One cell in pixels.
  csi_16_t = 2,
  // The text area in cells.
  csi_18_t = 3,
};

// Room for the longest report: four 20-digit numbers and their frame.
using SizeReportBuffer = std::array<char, 96>;

// The report of `kind` for `size`, written into `buffer`. The grid is
// counted as gridSize counts it.
std::string_view encodeSizeReport(SizeReportBuffer& buffer, SizeReport kind, const SurfaceSize& size) noexcept;

}  // namespace nimbrel::termio
