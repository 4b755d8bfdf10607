#include "renderer/generic/HiddenTargets.h"

#include "platform/log/Log.h"

namespace nimbrel::renderer::generic {

namespace {

Result<void> shrinkFrame(platform::gpu::Gl& gl, SwapFrame& frame, OpenGL::PixelFormat format) noexcept {
  if (frame.target && (frame.target->width() >= 2 || frame.target->height() >= 2)) {
    frame.target = TRY(OpenGL::initTarget(gl, format, 1, 1));
  }
  if (frame.custom) TRY(OpenGL::resizeCustomShaderTextures(gl, *frame.custom, format, 1, 1));
  return {};
}

}  // namespace

void shrinkHiddenTargets(platform::gpu::Gl& gl, SwapChain& chain, OpenGL::PixelFormat format) noexcept {
  if (chain.defunct.load(std::memory_order_acquire)) return;
  // A target lent out keeps its size: waiting for it would wait on the
  // embedder.
  const platform::FrameSemaphore::Frames free = chain.in_flight.waitAllButLent();
  for (const platform::FrameSemaphore::Frame index : free.items()) {
    if (const Result<void> shrunk = shrinkFrame(gl, chain.frames[index], format); !shrunk) {
      log(Level::warning, "generic_renderer", "could not shrink a hidden view's render target err={}",
          shrunk.error());
    }
  }
  for (const platform::FrameSemaphore::Frame index : free.items()) chain.in_flight.post(index);
}

}  // namespace nimbrel::renderer::generic
