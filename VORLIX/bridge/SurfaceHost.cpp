/*
 * Connects a core surface to the application through callbacks that get the host as their
 * userdata. fill picks the textured or the headless record by the process's renderer; the core
 * then delivers frames or pixels, which go to the view model if one is attached, and jobs, which
 * go to the main queue.
 */
#include "bridge/SurfaceHost.h"

#include <span>

#include "base/MainThread.h"
#include "bridge/SurfacePlatform.h"
#include "bridge/SurfaceViewModel.h"

namespace vorlix {

// The configuration points into this, so it lives as long as the host.
struct SurfaceHost::Records {
  nimbrel_platform_linux_s linux_host{};
  nimbrel_platform_headless_s headless_host{};
};

namespace {

// Touches only the queue, as it may run on any thread while the model belongs to the main one.
void postToMain(void* userdata, void (*job)(void* data), void* data) {
  SurfaceHost::fromUserdata(userdata).queue().post([job, data] { job(data); });
}

void presentTexture(void* userdata, const nimbrel_frame_s* frame) {
  PresentedFrame presented;
  presented.texture = frame->texture;
  presented.width = frame->width;
  presented.height = frame->height;
  presented.scale = frame->scale;
  presented.generation = frame->generation;
  presented.srgb = frame->srgb;
  presented.acquireFence = frame->acquire_fence;
  presented.release = frame->release;
  presented.token = frame->token;
  SurfaceViewModel* model = SurfaceHost::fromUserdata(userdata).model();
  // A frame holds a texture to give back, so it cannot simply be dropped as pixels are.
  if (model == nullptr) {
    // Nobody will draw it: straight back, never drawn.
    presented.release(presented.token, nullptr);
    return;
  }
  model->frames.present(presented);
}

void presentPixels(void* userdata, const nimbrel_pixels_s* pixels) {
  SurfaceViewModel* model = SurfaceHost::fromUserdata(userdata).model();
  if (model == nullptr) return;
  // Four bytes a pixel, widened before multiplying: 80 by 24 gives 7680.
  const std::size_t size = std::size_t{pixels->width} * pixels->height * 4;
  model->pixels.show(std::span(pixels->rgba, size), pixels->width, pixels->height, pixels->scale,
                     pixels->generation);
}

}  // namespace

SurfaceHost::SurfaceHost(MainQueue& queue) : queue_(queue), records_(std::make_unique<Records>()) {}

// Defined here because destroying the unique_ptr needs the complete Records.
SurfaceHost::~SurfaceHost() = default;

void SurfaceHost::fill(nimbrel_surface_config_s& config) {
  assertMainThread("SurfaceHost::fill");
  // Comes before the renderer is read below.
  SurfacePlatform::settle();
  config.userdata = this;
  const SurfaceRenderer& renderer = SurfacePlatform::renderer();
  if (const auto* texture = std::get_if<TextureRendering>(&renderer)) {
    records_->linux_host = nimbrel_platform_linux_s{this, texture->eglDisplay, texture->shareContext,
                                                    presentTexture, postToMain};
    config.platform_tag = NIMBREL_PLATFORM_LINUX;
    config.platform.linux_host = &records_->linux_host;
  } else {
    records_->headless_host = nimbrel_platform_headless_s{this, presentPixels, postToMain};
    config.platform_tag = NIMBREL_PLATFORM_HEADLESS;
    config.platform.headless_host = &records_->headless_host;
  }
}

}  // namespace vorlix
