#pragma once

// A layer without a window: each frame presented on it is read back to RGBA
// bytes, and the last one shown is kept for whoever wants its pixels.

#include <cstdint>
#include <span>

#include "base/Allocator.h"
#include "renderer/generic/PresentLayer.h"

namespace nimbrel::renderer::generic {

class HeadlessLayer final : public PresentLayer {
 public:
  struct Frame : LayerContents {
    // Top row first, 4 bytes a pixel.
    std::span<std::uint8_t> rgba;
  };

  HeadlessLayer(Allocator& allocator, MainQueue main) noexcept : PresentLayer(main), allocator_(allocator) {}
  ~HeadlessLayer();

  [[nodiscard]] Result<LayerContents*> capture(platform::gpu::Gl& gl,
                                               const OpenGL::Target& target) noexcept override;
  void show(LayerContents* contents) noexcept override;
  void discard(LayerContents* contents) noexcept override;

  // The frame shown last, or null; main thread.
  const Frame* lastFrame() const noexcept { return shown_; }
  // How many frames were shown.
  std::uint64_t shownCount() const noexcept { return shown_count_; }

 private:
  Allocator& allocator_;
  Frame* shown_ = nullptr;
  std::uint64_t shown_count_ = 0;
};

}  // namespace nimbrel::renderer::generic
