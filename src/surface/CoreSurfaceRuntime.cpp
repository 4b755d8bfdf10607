#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "surface/CoreSurface.h"
#include "surface/EmbeddedApp.h"
#include "surface/RuntimeSenders.h"

namespace nimbrel::surface {

namespace {

// ceil(pixels ÷ scale) + padding, computed in 32-bit floating point as the
// application does, held to what 32 bits hold: a scale of 0, a negative or a
// non-number one gives no number the conversion may take as it is.
std::uint32_t points(std::uint64_t pixels, float scale, std::uint64_t padding) noexcept {
  constexpr float largest = float(std::numeric_limits<std::uint32_t>::max());
  const float scaled = std::ceil(float(pixels) / scale);
  const std::uint64_t whole = scaled >= largest ? std::numeric_limits<std::uint32_t>::max()
                              : scaled > 0      ? std::uint64_t(scaled)
                                                : 0;  // also NaN
  return std::uint32_t(std::min<std::uint64_t>(whole + padding, std::numeric_limits<std::uint32_t>::max()));
}

}  // namespace

void CoreSurface::reportInitialSize() noexcept {
  if (config.window_height == 0 || config.window_width == 0) return;
  const std::uint64_t rows = std::max(config.window_height, 4u);
  const std::uint64_t columns = std::max(config.window_width, 10u);
  raise<RuntimeActionTag::initial_size>(
      *this, {.width = points(columns * size.cell_width, content_scale.x,
                              std::uint64_t(size.padding_left) + size.padding_right),
              .height = points(rows * size.cell_height, content_scale.y,
                               std::uint64_t(size.padding_top) + size.padding_bottom)});
}

bool CoreSurface::deactivateAllKeyTables() noexcept {
  if (key_tables.empty()) return false;
  key_tables.clear();
  raise<RuntimeActionTag::key_table>(*this, {.name = {}, .kind = KeyTable::Kind::deactivate_all});
  return true;
}

void CoreSurface::storeTitle(std::string_view title) noexcept {
  title_.reset();
  if (Result<AllocatedText> copy = AllocatedText::copy(allocator, title)) title_.emplace(std::move(*copy));
}

}  // namespace nimbrel::surface
