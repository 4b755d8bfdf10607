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
  for (std::uint32_t i = 0; i < SwapChain::frame_count; ++i) chain.in_flight.wait();
  for (SwapFrame& frame : chain.frames) {
    if (const Result<void> shrunk = shrinkFrame(gl, frame, format); !shrunk) {
      log(Level::warning, "generic_renderer", "could not shrink a hidden view's render target err={}",
          shrunk.error());
    }
  }
  for (std::uint32_t i = 0; i < SwapChain::frame_count; ++i) chain.in_flight.post();
}

}  // namespace nimbrel::renderer::generic
