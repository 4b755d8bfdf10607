/*
 * Reads drawn frames back into pixel buffers and passes those round: capture fills one, show makes
 * it the shown frame and discards the one before, and discard keeps it as the single spare for the
 * next capture of that size. The spare pointer is swapped under its lock, and the buffers are
 * freed outside it.
 */
#include "renderer/generic/HeadlessLayer.h"

#include <utility>

#include "renderer/generic/SwapChain.h"

namespace nimbrel::renderer::generic {

// Takes no lock, so captures, discards and a posted releaseShown must be over by now.
HeadlessLayer::~HeadlessLayer() {
  if (shown_ != nullptr) release(shown_);
  if (spare_ != nullptr) release(spare_);
}

Result<LayerContents*> HeadlessLayer::capture(platform::gpu::Gl& gl, SwapChain& chain,
                                              platform::FrameSemaphore::Frame drawn) noexcept {
  const OpenGL::Target& target = *chain.frames[drawn].target;
  Frame* const frame = TRY(frameOf(target.width(), target.height()));
  if (auto read = OpenGL::readPixels(gl, target.texture, frame->rgba); !read) {
    // Returns the buffer as the spare, so a failed read loses no memory.
    discard(frame);
    return fail(read.error());
  }
  return frame;
}

Result<HeadlessLayer::Frame*> HeadlessLayer::frameOf(std::uint32_t width, std::uint32_t height) noexcept {
  Frame* spare;
  {
    std::lock_guard lock(spare_lock_);
    // Once taken out, the spare belongs to this call alone and can be checked or freed without the
    // lock.
    spare = std::exchange(spare_, nullptr);
  }
  if (spare != nullptr && spare->width == width && spare->height == height) return spare;
  if (spare != nullptr) release(spare);
  // Widening first keeps the product out of 32-bit arithmetic; 800 × 600 needs 1,920,000 bytes.
  const std::span<std::uint8_t> rgba = TRY(allocator_.allocArray<std::uint8_t>(std::size_t{width} * height * 4));
  Result<Frame*> frame = allocator_.create<Frame>();
  if (!frame) {
    allocator_.freeArray(rgba);
    return fail(frame.error());
  }
  (*frame)->layer = this;
  (*frame)->width = width;
  (*frame)->height = height;
  (*frame)->rgba = rgba;
  return *frame;
}

void HeadlessLayer::show(LayerContents* contents) noexcept {
  if (shown_ != nullptr) discard(shown_);
  shown_ = static_cast<Frame*>(contents);
  ++shown_count_;
  if (viewer_.shown != nullptr) viewer_.shown(viewer_.userdata, *shown_);
}

// Keeps the frame as the spare, freeing the one it replaces.
void HeadlessLayer::discard(LayerContents* contents) noexcept {
  Frame* replaced;
  {
    std::lock_guard lock(spare_lock_);
    replaced = std::exchange(spare_, static_cast<Frame*>(contents));
  }
  if (replaced != nullptr) release(replaced);
}

void HeadlessLayer::releaseHidden() noexcept {
  Frame* spare;
  {
    std::lock_guard lock(spare_lock_);
    spare = std::exchange(spare_, nullptr);
  }
  if (spare != nullptr) release(spare);
  mainQueue().post(mainQueue().userdata, &HeadlessLayer::releaseShown, this);
}

void HeadlessLayer::releaseShown(void* self) noexcept {
  auto& layer = *static_cast<HeadlessLayer*>(self);
  // Leaves null behind, so a second release or the destructor finds nothing to free.
  if (Frame* const shown = std::exchange(layer.shown_, nullptr)) layer.release(shown);
}

void HeadlessLayer::release(Frame* frame) noexcept {
  allocator_.freeArray(frame->rgba);
  allocator_.destroy(frame);
}

}  // namespace nimbrel::renderer::generic
