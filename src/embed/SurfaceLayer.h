#pragma once

// What a surface draws on, for its platform: a headless layer whose frames
// are read back and kept, and shown through the surface's headless host
// when it has one; or a layer of textures shared with a Linux host. A host
// is reached through a main queue of the surface's own.

#include <nimbrel/nimbrel.h>

#include <optional>

#include "base/Allocator.h"
#include "renderer/generic/HeadlessLayer.h"
#include "renderer/generic/HostMainQueue.h"
#include "renderer/generic/SharedTextureLayer.h"
#include "surface/CoreSurface.h"

namespace nimbrel::embed {

class SurfaceLayer {
 public:
  // A headless layer without a host.
  explicit SurfaceLayer(Allocator& allocator) noexcept;
  ~SurfaceLayer();
  SurfaceLayer(const SurfaceLayer&) = delete;
  SurfaceLayer& operator=(const SurfaceLayer&) = delete;

  // The layer for the platform `options` name, checked already, with the
  // geometry the one before had; the host records are copied. Frames shown
  // say they were drawn at `scale`, read on the main thread. OutOfMemory.
  [[nodiscard]] Result<void> forPlatform(const nimbrel_surface_config_s& options,
                                         const surface::ContentScale& scale) noexcept;

  renderer::generic::PresentLayer& get() noexcept;
  // Null on a Linux surface.
  renderer::generic::HeadlessLayer* headless() noexcept { return headless_ ? &*headless_ : nullptr; }

 private:
  static void presentPixels(void* self, const renderer::generic::HeadlessLayer::Frame& frame) noexcept;
  static void presentTexture(void* self, const renderer::generic::SharedTextureLayer::Shown& frame) noexcept;

  Allocator& allocator_;
  const surface::ContentScale* scale_ = nullptr;
  nimbrel_platform_headless_s headless_host_{};
  nimbrel_platform_linux_s linux_host_{};
  // Made before the layer that posts to it, and freed after it.
  std::optional<renderer::generic::HostMainQueue> queue_;
  std::optional<renderer::generic::HeadlessLayer> headless_;
  renderer::generic::SharedTextureLayer* shared_ = nullptr;
};

}  // namespace nimbrel::embed
