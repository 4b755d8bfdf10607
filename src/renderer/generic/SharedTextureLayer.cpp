#include "renderer/generic/SharedTextureLayer.h"

#include <EGL/egl.h>

#include <array>

#include "platform/log/Log.h"
#include "renderer/PixelFormat.h"
#include "renderer/generic/SwapChain.h"

namespace nimbrel::renderer::generic {

using platform::FrameSemaphore;

// Which targets the layer holds and which the embedder has been shown. It
// lives while the layer does and while the embedder holds a frame.
struct SharedTextureLayer::Loans {
  struct Loan {
    Loans* owner = nullptr;
    FrameSemaphore::Frame target = 0;
    // The target's permit is the layer's, to give back.
    bool held = false;
    // The embedder was shown it and has not released it.
    bool shown = false;
  };

  std::mutex mutex;
  // The chain the held targets go back to; null once taken back.
  SwapChain* chain = nullptr;
  std::array<Loan, FrameSemaphore::frame_count> loans;
  // The layer's and one a frame shown and not released.
  std::uint32_t references = 1;

  // Under the lock: gives the loan's target back when the layer holds it.
  void giveBack(Loan& loan) noexcept {
    if (!loan.held) return;
    loan.held = false;
    chain->in_flight.post(loan.target);
  }
  // Drops a reference; the last one frees the loans.
  static void drop(Loans* loans, std::unique_lock<std::mutex>& lock) noexcept {
    const bool last = --loans->references == 0;
    lock.unlock();
    if (last) heapAllocator().destroy(loans);
  }
};

Result<SharedTextureLayer*> SharedTextureLayer::make(Allocator& allocator, Host host, MainQueue main) noexcept {
  Loans* loans = TRY(heapAllocator().create<Loans>());
  for (std::size_t i = 0; i < loans->loans.size(); ++i) {
    loans->loans[i] = {.owner = loans, .target = static_cast<FrameSemaphore::Frame>(i)};
  }
  Result<SharedTextureLayer*> layer = allocator.create<SharedTextureLayer>(allocator, host, main, loans);
  if (!layer) heapAllocator().destroy(loans);
  return layer;
}

SharedTextureLayer::SharedTextureLayer(Allocator& allocator, Host host, MainQueue main, Loans* loans) noexcept
    : PresentLayer(main), allocator_(allocator), host_(host), loans_(loans) {}

SharedTextureLayer::~SharedTextureLayer() {
  std::unique_lock lock(loans_->mutex);
  Loans::drop(loans_, lock);
}

Result<LayerContents*> SharedTextureLayer::capture(platform::gpu::Gl&, SwapChain& chain,
                                                   FrameSemaphore::Frame target) noexcept {
  const OpenGL::Target& drawn = *chain.frames[target].target;
  Frame* frame = TRY(allocator_.create<Frame>());
  frame->layer = this;
  frame->width = drawn.width();
  frame->height = drawn.height();
  frame->lends_target = true;
  frame->target = target;
  frame->texture = drawn.texture.texture.name();
  frame->srgb = OpenGL::glPixelFormat(drawn.texture.format).srgb;
  const std::lock_guard lock(loans_->mutex);
  loans_->chain = &chain;
  loans_->loans[target].held = true;
  return frame;
}

void SharedTextureLayer::show(LayerContents* contents) noexcept {
  auto* frame = static_cast<Frame*>(contents);
  Loans::Loan& loan = loans_->loans[frame->target];
  {
    const std::lock_guard lock(loans_->mutex);
    loan.shown = true;
    ++loans_->references;
  }
  const Shown shown{.texture = frame->texture,
                    .width = frame->width,
                    .height = frame->height,
                    .generation = frame->sequence,
                    .srgb = frame->srgb,
                    .release = &release,
                    .token = &loan};
  allocator_.destroy(frame);
  host_.present(host_.userdata, shown);
}

void SharedTextureLayer::discard(LayerContents* contents) noexcept {
  auto* frame = static_cast<Frame*>(contents);
  {
    const std::lock_guard lock(loans_->mutex);
    loans_->giveBack(loans_->loans[frame->target]);
  }
  allocator_.destroy(frame);
}

void SharedTextureLayer::returnTargets() noexcept {
  const std::lock_guard lock(loans_->mutex);
  for (Loans::Loan& loan : loans_->loans) loans_->giveBack(loan);
  loans_->chain = nullptr;
}

void SharedTextureLayer::release(void* token, void* fence) noexcept {
  auto& loan = *static_cast<Loans::Loan*>(token);
  Loans* loans = loan.owner;
  std::unique_lock lock(loans->mutex);
  if (!loan.shown) {
    log(Level::warning, "metal", "a shared frame was released twice target={}", loan.target);
    return;
  }
  loan.shown = false;
  if (loan.held) {
    // The renderer waits on the fence before it draws into the target again.
    loans->chain->frames[loan.target].release_fence = static_cast<GLsync>(fence);
    loans->giveBack(loan);
  } else if (fence != nullptr && eglGetCurrentContext() != EGL_NO_CONTEXT) {
    // Taken back at teardown, when the renderer's contexts went: the fence
    // goes in the caller's context, which made it.
    platform::gpu::systemGl().deleteSync(static_cast<GLsync>(fence));
  }
  Loans::drop(loans, lock);
}

}  // namespace nimbrel::renderer::generic
