/*
 * Turns window size, content scale and configured padding into the surface's size and tells the
 * terminal's IO side about it. Size and padding changes run through setScreenSize, which settles
 * the padding, checks the grid, stores the size for crash reports and queues a resize. A scale
 * change goes through the font size instead and is taken back if that fails.
 */
#include <cmath>
#include <limits>
#include <mutex>

#include "platform/log/Log.h"
#include "surface/CoreSurface.h"
#include "terminal/PageList.h"

namespace nimbrel::surface {

namespace {

void warnSmallGrid() noexcept {
  log(Level::warning, "surface", "WARNING: very small terminal grid detected with padding set. Is your padding reasonable?");
}

}  // namespace

// In single precision, as the view measures them.
std::uint32_t CoreSurface::paddingPixels(float points, float scale) noexcept {
  // Rounds down to whole pixels: 5 points at scale 1.5 are 5 × 108 / 72 = 7.5, so 7.
  const float pixels = std::floor(points * (scale * 72.0f) / 72.0f);
  // Written as a negation so that NaN, which fails the comparison, also gives 0.
  if (!(pixels > 0)) return 0;
  // As a float the bound is 2^32, so whatever passes below it fits the conversion, which would be
  // undefined beyond.
  return pixels >= 4294967295.0f ? std::numeric_limits<std::uint32_t>::max() : std::uint32_t(pixels);
}

// The first of each configured pair is the top or left side, the second the bottom or right.
termio::Padding CoreSurface::configuredPadding(ContentScale scale) const noexcept {
  return {
      .top = paddingPixels(float(config.window_padding_y.first), scale.y),
      .bottom = paddingPixels(float(config.window_padding_y.second), scale.y),
      .right = paddingPixels(float(config.window_padding_x.second), scale.x),
      .left = paddingPixels(float(config.window_padding_x.first), scale.x),
  };
}

// With balancing off the current padding stays as it is; rescalePadding sets it in that case.
void CoreSurface::balanceConfiguredPadding() noexcept {
  if (config.window_padding_balance != config::WindowPaddingBalance::false_) {
    termio::balancePadding(size, configuredPadding(content_scale), config.window_padding_balance);
  }
}

void CoreSurface::setScreenSize(std::uint32_t width, std::uint32_t height) noexcept {
  size.screen_width = width;
  size.screen_height = height;
  // Must come before the grid is computed, as the padding takes its room from the cells.
  balanceConfiguredPadding();

  // A padding that leaves no room counts as a grid of one cell.
  const GridSize grid = gridSize(size);
  if (grid.columns < 5 && (size.padding_left != 0 || size.padding_right != 0)) warnSmallGrid();
  if (grid.rows < 2 && (size.padding_top != 0 || size.padding_bottom != 0)) warnSmallGrid();

  // The size is final from here on; the crash record and the resize message both get this same
  // value.
  crash_size.store(size);
  io_mailbox.send(termio::IoMessage{.resize = {.size = size}}, nullptr);
  io_mailbox.notify();
}

void CoreSurface::usePadding(const termio::Padding& padding) noexcept {
  size.padding_top = padding.top;
  size.padding_bottom = padding.bottom;
  size.padding_right = padding.right;
  size.padding_left = padding.left;
}

// The given scale counts only with balancing off. With it on, setScreenSize works the padding out
// from content_scale. The unchanged screen size is passed again to refresh the grid and queue a
// resize.
void CoreSurface::rescalePadding(ContentScale scale) noexcept {
  if (config.window_padding_balance == config::WindowPaddingBalance::false_) usePadding(configuredPadding(scale));
  setScreenSize(size.screen_width, size.screen_height);
}

void CoreSurface::sizeCallback(std::uint32_t width, std::uint32_t height) noexcept { setScreenSize(width, height); }

// The grid the size asks for, or the terminal's present one if that is beyond what a page list can
// hold. The lock is taken just for this second case.
GridSize CoreSurface::grid() noexcept {
  const GridSize wanted = gridSize(size);
  if (terminal::PageList::fitsGridBound(wanted.columns, wanted.rows)) return wanted;
  const std::lock_guard lock(renderer_state_mutex);
  return {.columns = terminal.cols, .rows = terminal.rows};
}

Result<void> CoreSurface::contentScaleCallback(const font::DesiredSize& scale) noexcept {
  // Refused before anything changes; a scale of 0 would leave nothing to draw at.
  if (scale.xdpi == 0 || scale.ydpi == 0) return fail(Error::InvalidValue);
  // The scale is what later font sizes are drawn at; a refused one leaves
  // the surface drawing as before.
  const ContentScale previous_scale = content_scale;
  const float previous_points = font_size;
  // 72 dots per inch are a scale of 1, so 144 give 2. Set before setFontSize, which draws the font
  // at this scale.
  content_scale = {.x = float(scale.xdpi) / 72, .y = float(scale.ydpi) / 72};
  if (Result<void> applied = setFontSize(scale.points); !applied) {
    content_scale = previous_scale;
    font_size = previous_points;
    return applied;
  }
  return {};
}

}  // namespace nimbrel::surface
