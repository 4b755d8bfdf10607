#include "renderer/generic/HeadlessLayer.h"

#include "renderer/generic/SwapChain.h"

namespace nimbrel::renderer::generic {

HeadlessLayer::~HeadlessLayer() {
  if (shown_ != nullptr) discard(shown_);
}

Result<LayerContents*> HeadlessLayer::capture(platform::gpu::Gl& gl, SwapChain& chain,
                                              platform::FrameSemaphore::Frame drawn) noexcept {
  const OpenGL::Target& target = *chain.frames[drawn].target;
  const std::span<std::uint8_t> rgba =
      TRY(allocator_.allocArray<std::uint8_t>(std::size_t{target.width()} * target.height() * 4));
  Result<Frame*> frame = allocator_.create<Frame>();
  if (!frame) {
    allocator_.freeArray(rgba);
    return fail(frame.error());
  }
  (*frame)->layer = this;
  (*frame)->width = target.width();
  (*frame)->height = target.height();
  (*frame)->rgba = rgba;
  if (auto read = OpenGL::readPixels(gl, target.texture, rgba); !read) {
    discard(*frame);
    return fail(read.error());
  }
  return *frame;
}

void HeadlessLayer::show(LayerContents* contents) noexcept {
  if (shown_ != nullptr) discard(shown_);
  shown_ = static_cast<Frame*>(contents);
  ++shown_count_;
  if (viewer_.shown != nullptr) viewer_.shown(viewer_.userdata, *shown_);
}

void HeadlessLayer::discard(LayerContents* contents) noexcept {
  auto* frame = static_cast<Frame*>(contents);
  allocator_.freeArray(frame->rgba);
  allocator_.destroy(frame);
}

}  // namespace nimbrel::renderer::generic
