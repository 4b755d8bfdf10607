#pragma once

// The layer a renderer presents its frames on. Its bounds and contents scale
// are set by the embedder's thread and read by the renderer as one snapshot;
// its contents change on the embedder's main thread, through the post
// function the embedder supplies.

#include <array>
#include <cstdint>
#include <mutex>

#include "base/Error.h"
#include "platform/FrameSemaphore.h"
#include "platform/gpu/Gl.h"
#include "renderer/Target.h"

namespace nimbrel::renderer::generic {

class PresentLayer;
struct SwapChain;

// A frame's picture as its layer keeps it; each kind of layer extends it.
struct LayerContents {
  PresentLayer* layer = nullptr;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  // The frame's place in drawing order, from 1.
  std::uint64_t sequence = 0;
  // Whether the picture is the frame's target itself, which then stays
  // taken until the layer gives it back; otherwise it is a copy.
  bool lends_target = false;
};

// Runs `job(data)` on the embedder's main thread: at once when called there,
// queued otherwise. `post` must accept every job: a dropped job leaks its data.
struct MainQueue {
  void (*post)(void* userdata, void (*job)(void* data), void* data) = nullptr;
  void* userdata = nullptr;
  // Runs every job still queued, on the main thread; the surface calls it
  // once its renderer stopped, so that no frame outlives the layer. None
  // when jobs never wait.
  void (*drain)(void* userdata) = nullptr;
};

class PresentLayer {
 public:
  // Bounds in points and the pixels per point.
  struct Geometry {
    double width = 0;
    double height = 0;
    double scale = 1;
  };

  explicit PresentLayer(MainQueue main) noexcept : main_(main) {}
  PresentLayer(const PresentLayer&) = delete;
  PresentLayer& operator=(const PresentLayer&) = delete;

  Geometry geometry() const noexcept;
  void setGeometry(Geometry geometry) noexcept;
  // Width and height in pixels: bounds × scale, truncated, 0 when negative.
  std::array<std::uint32_t, 2> pixelSize() const noexcept;

  const MainQueue& mainQueue() const noexcept { return main_; }

  // With a context current that sees the chain's objects, after the GPU has
  // finished drawing frame `frame` of `chain`: the layer's picture of it.
  // OutOfMemory, MetalFailed.
  [[nodiscard]] virtual Result<LayerContents*> capture(platform::gpu::Gl& gl, SwapChain& chain,
                                                       platform::FrameSemaphore::Frame frame) noexcept = 0;
  // Shows `contents` from now on, taking it; main thread unless
  // showsOnMainThreadOnly says otherwise.
  virtual void show(LayerContents* contents) noexcept = 0;
  // Frees contents that will not be shown.
  virtual void discard(LayerContents* contents) noexcept = 0;
  // Whether the embedder must be shown frames on its main thread, so that a
  // synchronous draw posts its picture there too.
  virtual bool showsOnMainThreadOnly() const noexcept { return false; }

  // Shows `contents` when it has the layer's current pixel size and was
  // drawn after the picture shown, and the layer is not closed; frees it
  // otherwise. One at a time, so that a synchronous draw's picture and the
  // ones still queued for the main thread end in drawing order.
  void present(LayerContents* contents) noexcept;
  // Presents `contents` on the main thread, through the main queue; a
  // picture still waiting there is discarded for it at once.
  void postPresent(LayerContents* contents) noexcept;

  // The view is hidden: the layer may free the pictures it keeps; the next
  // one shown replaces them. Renderer thread.
  virtual void releaseHidden() noexcept {}

  // At teardown, once every frame drawn has completed: nothing is shown from
  // now on, and every target the layer holds goes back to its swap chain.
  void close() noexcept;

 protected:
  ~PresentLayer() = default;
  // Under the present lock: gives back every target the layer holds,
  // wherever its picture is.
  virtual void returnTargets() noexcept {}

 private:
  mutable std::mutex mutex_;
  Geometry geometry_;
  MainQueue main_;
  static void presentWaiting(void* self) noexcept;

  std::mutex present_lock_;
  std::uint64_t shown_sequence_ = 0;
  // The picture posted to the main thread and not yet presented.
  std::mutex waiting_lock_;
  LayerContents* waiting_ = nullptr;
  bool closed_ = false;
};


}  // namespace nimbrel::renderer::generic
