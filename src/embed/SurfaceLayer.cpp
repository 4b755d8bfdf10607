/*
 * Chooses the layer a surface presents to and hands its shown frames to the host. An object starts
 * on a headless layer with no host; forPlatform may then put a host's layer in its place, with the
 * old geometry carried over, and get() returns whichever is current. The layers hold `this` as
 * callback userdata, so the object must stay at its address while they live. The callbacks read
 * the scale through a pointer for each frame, so a later change shows in the next one.
 */
#include "embed/SurfaceLayer.h"

namespace nimbrel::embed {

namespace {

using renderer::generic::HeadlessLayer;
using renderer::generic::HostMainQueue;
using renderer::generic::MainQueue;
using renderer::generic::SharedTextureLayer;

// Without a host nobody waits to see frames: their jobs run wherever they
// are posted.
void runAtOnce(void*, void (*job)(void*), void* data) noexcept { job(data); }

}  // namespace

SurfaceLayer::SurfaceLayer(Allocator& allocator) noexcept : allocator_(allocator) {
  headless_.emplace(allocator, MainQueue{.post = &runAtOnce, .userdata = nullptr, .drain = nullptr});
}

// The shared layer goes here, before any member is destroyed, so the queue it posts to is still
// there.
SurfaceLayer::~SurfaceLayer() {
  if (shared_ != nullptr) allocator_.destroy(shared_);
}

Result<void> SurfaceLayer::forPlatform(const nimbrel_surface_config_s& options,
                                       const surface::ContentScale& scale) noexcept {
  // The address is kept, not the value: `scale` must outlive the frames shown.
  scale_ = &scale;
  const bool texture = options.platform_tag == NIMBREL_PLATFORM_LINUX;
  const nimbrel_platform_headless_s* headless_host = texture ? nullptr : options.platform.headless_host;
  if (!texture && headless_host == nullptr) return {};
  const auto post = texture ? options.platform.linux_host->post : headless_host->post;
  void* const post_userdata = texture ? options.platform.linux_host->userdata : headless_host->userdata;
  queue_.emplace(TRY(HostMainQueue::make({.post = post, .userdata = post_userdata})));
  // Read before the old layer is replaced, as both branches below destroy it.
  const renderer::generic::PresentLayer::Geometry geometry = get().geometry();
  if (texture) {
    // Copied before the layer exists, because presentTexture calls through this copy.
    linux_host_ = *options.platform.linux_host;
    shared_ = TRY(SharedTextureLayer::make(allocator_, {.present = &presentTexture, .userdata = this},
                                           queue_->queue()));
    // Dropped after the new layer was made: if make fails, get() still has the headless one to
    // return.
    headless_.reset();
  } else {
    headless_host_ = *headless_host;
    headless_.emplace(allocator_, queue_->queue(), HeadlessLayer::Viewer{.shown = &presentPixels, .userdata = this});
  }
  get().setGeometry(geometry);
  return {};
}

renderer::generic::PresentLayer& SurfaceLayer::get() noexcept {
  if (shared_ != nullptr) return *shared_;
  return *headless_;
}

void SurfaceLayer::presentPixels(void* self, const HeadlessLayer::Frame& frame) noexcept {
  const auto& layer = *static_cast<SurfaceLayer*>(self);
  const nimbrel_pixels_s pixels{.rgba = frame.rgba.data(),
                                .width = frame.width,
                                .height = frame.height,
                                .scale = layer.scale_->x,
                                .generation = frame.sequence};
  // `pixels` is a local, so the pointer to it is good for the length of this call.
  layer.headless_host_.present_pixels(layer.headless_host_.userdata, &pixels);
}

void SurfaceLayer::presentTexture(void* self, const SharedTextureLayer::Shown& frame) noexcept {
  const auto& layer = *static_cast<SurfaceLayer*>(self);
  const nimbrel_frame_s shown{.texture = frame.texture,
                              .width = frame.width,
                              .height = frame.height,
                              .scale = layer.scale_->x,
                              .generation = frame.generation,
                              .srgb = frame.srgb,
                              .acquire_fence = nullptr,
                              .release = frame.release,
                              .token = frame.token};
  layer.linux_host_.present(layer.linux_host_.userdata, &shown);
}

}  // namespace nimbrel::embed
