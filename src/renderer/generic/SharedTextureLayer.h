#pragma once

// A layer an embedder shows straight from the renderer's targets, which its
// OpenGL contexts share: nothing is read back. A frame is the embedder's
// from its present until it releases it, with a fence of its last use that
// the renderer waits on before drawing into the target again. At teardown
// the layer takes back what the embedder still holds; a release that comes
// later only deletes its fence.

#include <cstdint>
#include <mutex>

#include "base/Allocator.h"
#include "platform/FrameSemaphore.h"
#include "renderer/generic/PresentLayer.h"

namespace nimbrel::renderer::generic {

class SharedTextureLayer final : public PresentLayer {
 public:
  // A frame as the embedder is shown it, valid for the call.
  struct Shown {
    GLuint texture = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint64_t generation = 0;
    // The bytes are sRGB-encoded.
    bool srgb = false;
    // Main thread, once per frame shown: `fence` (a GLsync or null) follows
    // the embedder's last use of the texture.
    void (*release)(void* token, void* fence) = nullptr;
    void* token = nullptr;
  };
  // Main thread.
  struct Host {
    void (*present)(void* userdata, const Shown& frame) = nullptr;
    void* userdata = nullptr;
  };

  struct Loans;

  // Made with `allocator`, to be destroyed through it. OutOfMemory.
  [[nodiscard]] static Result<SharedTextureLayer*> make(Allocator& allocator, Host host, MainQueue main) noexcept;
  SharedTextureLayer(Allocator& allocator, Host host, MainQueue main, Loans* loans) noexcept;
  ~SharedTextureLayer();

  [[nodiscard]] Result<LayerContents*> capture(platform::gpu::Gl& gl, SwapChain& chain,
                                               platform::FrameSemaphore::Frame frame) noexcept override;
  void show(LayerContents* contents) noexcept override;
  void discard(LayerContents* contents) noexcept override;
  bool showsOnMainThreadOnly() const noexcept override { return true; }

 protected:
  void returnTargets() noexcept override;

 private:
  struct Frame : LayerContents {
    platform::FrameSemaphore::Frame target = 0;
    GLuint texture = 0;
    bool srgb = false;
  };
  static void release(void* token, void* fence) noexcept;

  Allocator& allocator_;
  Host host_;
  // Shared with the frames the embedder holds, which may outlive the layer.
  Loans* loans_;
};

}  // namespace nimbrel::renderer::generic
