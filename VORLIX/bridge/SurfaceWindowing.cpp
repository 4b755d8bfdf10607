// The pane's focus, size, scale and display, as its widget learns them.

#include <chrono>
#include <cmath>
#include <utility>

#include "base/MainQueue.h"
#include "base/MainThread.h"
#include "base/NotificationCenter.h"
#include "bridge/SecureInput.h"
#include "bridge/SurfaceViewModel.h"

namespace vorlix {
namespace {

// One display frame: a burst of size changes reaches the core about once
// per frame.
constexpr std::chrono::nanoseconds sizeForwardInterval{1'000'000'000 / 60};

// Whole pixels, rounded: truncated, a ratio of 1.25 would leave a column of
// pixels the core never draws.
std::uint32_t pixelsOf(double points, double scale) {
  const double pixels = std::round(points * scale);
  return pixels > 0 ? static_cast<std::uint32_t>(std::fmin(pixels, 4294967295.0)) : 0;
}

SurfaceSize publishedSize(const nimbrel_surface_size_s& size) {
  return SurfaceSize{size.columns,      size.rows,          size.width_px,
                     size.height_px,    size.cell_width_px, size.cell_height_px};
}

}  // namespace

void SurfaceViewModel::focusDidChange(bool gained) {
  assertMainThread("SurfaceViewModel::focusDidChange");
  if (!surfaceModel || gained == focused) return;
  focused = gained;
  if (!gained) suppressNextLeftMouseUp = false;
  nimbrel_surface_set_focus(surface(), gained);
  if (passwordInput) {
    SecureInput& secureInput = SecureInput::shared();
    secureInput.scoped[this] = gained;
    secureInput.apply();
  }
  if (!gained) return;
  focusInstant.set(MainQueue::shared().now());
  bell.set(false);
  removeDeliveredNotifications();
  NotificationCenter::shared().post("VORLIX.Surface.didFocus", this);
}

void SurfaceViewModel::sizeDidChange(Size size) {
  assertMainThread("SurfaceViewModel::sizeDidChange");
  contentSizeBacking = size;
  MainQueue& queue = MainQueue::shared();
  if (!lastSurfaceSizeForwardTime || queue.now() - *lastSurfaceSizeForwardTime >= sizeForwardInterval) {
    return forwardSurfaceSize();
  }
  if (pendingDeferredSurfaceSizeFlush) return;
  pendingDeferredSurfaceSizeFlush = true;
  queue.post([weak = weak_from_this()] {
    const std::shared_ptr<SurfaceViewModel> model = weak.lock();
    if (!model) return;
    model->pendingDeferredSurfaceSizeFlush = false;
    model->forwardSurfaceSize();
  });
}

void SurfaceViewModel::forwardSurfaceSize() {
  lastSurfaceSizeForwardTime = MainQueue::shared().now();
  sendContentSize();
}

void SurfaceViewModel::sendContentSize() {
  const Size size = contentSizeBacking.value_or(frameSize);
  setSurfaceSize(pixelsOf(size.width, contentScale), pixelsOf(size.height, contentScale));
}

void SurfaceViewModel::setSurfaceSize(std::uint32_t width, std::uint32_t height) {
  if (!surfaceModel) return;
  nimbrel_surface_set_size(surface(), width, height);
  const SurfaceSize reported = publishedSize(nimbrel_surface_size(surface()));
  MainQueue::shared().post([model = shared_from_this(), reported] { model->surfaceSize.set(reported); });
}

std::optional<SurfaceSize> SurfaceViewModel::coreSize() const {
  if (!surfaceModel) return std::nullopt;
  return publishedSize(nimbrel_surface_size(surface()));
}

void SurfaceViewModel::updateContentScale(double scale) {
  assertMainThread("SurfaceViewModel::updateContentScale");
  contentScale = scale;
  if (!surfaceModel) return;
  nimbrel_surface_set_content_scale(surface(), scale, scale);
  // Outside the throttle: a new scale is no burst.
  sendContentSize();
}

void SurfaceViewModel::setVisible(bool visible) {
  // Hidden, the pane keeps no picture: the core draws its screen anew once
  // it is shown.
  if (!visible) pixels.release();
  if (surfaceModel) nimbrel_surface_set_occlusion(surface(), visible);
}

void SurfaceViewModel::setDisplay(std::uint32_t displayId, std::uint32_t hz) {
  if (!surfaceModel) return;
  nimbrel_app_set_display_rate(nimbrel_surface_app(surface()), displayId, hz);
  nimbrel_surface_set_display_id(surface(), displayId);
}

}  // namespace vorlix
