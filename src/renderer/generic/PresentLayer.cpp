#include "renderer/generic/PresentLayer.h"

#include <algorithm>
#include <utility>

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

// One picture waits for the main thread at most: a busy main thread would
// otherwise hold every frame drawn meanwhile, each a frame's worth of memory,
// only to drop all but the last.
void PresentLayer::postPresent(LayerContents* contents) noexcept {
  LayerContents* replaced;
  {
    std::lock_guard lock(waiting_lock_);
    replaced = std::exchange(waiting_, contents);
  }
  if (replaced != nullptr) {
    discard(replaced);
    return;
  }
  main_.post(main_.userdata, &PresentLayer::presentWaiting, this);
}

void PresentLayer::presentWaiting(void* self) noexcept {
  auto& layer = *static_cast<PresentLayer*>(self);
  LayerContents* waiting;
  {
    std::lock_guard lock(layer.waiting_lock_);
    waiting = std::exchange(layer.waiting_, nullptr);
  }
  if (waiting != nullptr) layer.present(waiting);
}

void PresentLayer::close() noexcept {
  std::lock_guard lock(present_lock_);
  closed_ = true;
  returnTargets();
}

}  // namespace nimbrel::renderer::generic
