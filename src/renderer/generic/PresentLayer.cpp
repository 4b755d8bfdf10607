#include "renderer/generic/PresentLayer.h"

#include <algorithm>

namespace nimbrel::renderer::generic {

PresentLayer::Geometry PresentLayer::geometry() const noexcept {
  std::lock_guard lock(mutex_);
  return geometry_;
}

void PresentLayer::setGeometry(Geometry geometry) noexcept {
  std::lock_guard lock(mutex_);
  geometry_ = geometry;
}

std::array<std::uint32_t, 2> PresentLayer::pixelSize() const noexcept {
  const Geometry now = geometry();
  const auto pixels = [](double points, double scale) {
    const double product = points * scale;
    // Also NaN, which fails every comparison.
    if (!(product > 0)) return std::uint32_t{0};
    return static_cast<std::uint32_t>(std::min(product, 4294967295.0));
  };
  return {pixels(now.width, now.scale), pixels(now.height, now.scale)};
}

void PresentLayer::present(LayerContents* contents) noexcept {
  std::lock_guard lock(present_lock_);
  const auto [width, height] = pixelSize();
  if (!closed_ && contents->width == width && contents->height == height && contents->sequence > shown_sequence_) {
    shown_sequence_ = contents->sequence;
    show(contents);
  } else {
    discard(contents);
  }
}

void PresentLayer::postPresent(LayerContents* contents) noexcept {
  main_.post(main_.userdata, [](void* posted) { presentOnMain(static_cast<LayerContents*>(posted)); }, contents);
}

void PresentLayer::close() noexcept {
  std::lock_guard lock(present_lock_);
  closed_ = true;
  returnTargets();
}

void presentOnMain(LayerContents* contents) noexcept { contents->layer->present(contents); }

}  // namespace nimbrel::renderer::generic
