#pragma once

// A layer without a window: each frame presented on it is read back to RGBA
// bytes, and the last one shown is kept for whoever wants its pixels, and
// handed to its viewer if it has one. A frame no longer shown lends its
// pixels to the next capture of its size: a flood then reads back into the
// same few buffers instead of faulting in fresh ones every frame.

#include <cstdint>
#include <mutex>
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

  // Shown each frame as it is shown, on the main thread.
  struct Viewer {
    void (*shown)(void* userdata, const Frame& frame) = nullptr;
    void* userdata = nullptr;
  };

  HeadlessLayer(Allocator& allocator, MainQueue main, Viewer viewer) noexcept
      : PresentLayer(main), allocator_(allocator), viewer_(viewer) {}
  HeadlessLayer(Allocator& allocator, MainQueue main) noexcept : HeadlessLayer(allocator, main, Viewer{}) {}
  ~HeadlessLayer();

  [[nodiscard]] Result<LayerContents*> capture(platform::gpu::Gl& gl, SwapChain& chain,
                                               platform::FrameSemaphore::Frame frame) noexcept override;
  void show(LayerContents* contents) noexcept override;
  void discard(LayerContents* contents) noexcept override;
  bool showsOnMainThreadOnly() const noexcept override { return viewer_.shown != nullptr; }
  // Frees the spare at once and the frame shown on the main thread, after
  // the frames queued there before it.
  void releaseHidden() noexcept override;

  // The frame shown last, or null; main thread.
  const Frame* lastFrame() const noexcept { return shown_; }
  // How many frames were shown.
  std::uint64_t shownCount() const noexcept { return shown_count_; }

 private:
  // A frame of `width` × `height`, a spare one when one has that size.
  Result<Frame*> frameOf(std::uint32_t width, std::uint32_t height) noexcept;
  void release(Frame* frame) noexcept;
  static void releaseShown(void* self) noexcept;

  Allocator& allocator_;
  Viewer viewer_;
  Frame* shown_ = nullptr;
  std::uint64_t shown_count_ = 0;
  // Captured on the renderer thread, discarded on either thread.
  std::mutex spare_lock_;
  Frame* spare_ = nullptr;
};

}  // namespace nimbrel::renderer::generic
