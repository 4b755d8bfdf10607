/*
 * Empties a hidden view's frames while holding their permits. releaseHiddenFrames takes the permit
 * of each frame not lent out, has releaseFrame shrink it, and posts the permits again only after
 * the last one.
 */
#include "renderer/generic/HiddenTargets.h"

#include "platform/log/Log.h"

namespace nimbrel::renderer::generic {

namespace {

Result<void> releaseFrame(platform::gpu::Gl& gl, SwapFrame& frame, OpenGL::PixelFormat format) noexcept {
  frame.uniforms = {};
  frame.cell_text = {};
  frame.cell_bg = {};
  frame.bg_image = {};
  frame.grayscale_atlas = {};
  frame.color_atlas = {};
  // One side of 2 or more is enough: 1 × 3 is remade, 1 × 1 is kept, so hiding twice makes no
  // second target.
  if (frame.target && (frame.target->width() >= 2 || frame.target->height() >= 2)) {
    frame.target = TRY(OpenGL::initTarget(gl, format, 1, 1));
  }
  if (frame.custom) TRY(OpenGL::resizeCustomShaderTextures(gl, *frame.custom, format, 1, 1));
  return {};
}

}  // namespace

void releaseHiddenFrames(platform::gpu::Gl& gl, SwapChain& chain, OpenGL::PixelFormat format) noexcept {
  if (chain.defunct.load(std::memory_order_acquire)) return;
  // A target lent out keeps its size: waiting for it would wait on the
  // embedder.
  const platform::FrameSemaphore::Frames free = chain.in_flight.waitAllButLent();
  for (const platform::FrameSemaphore::Frame index : free.items()) {
    // A failure ends this frame's release only, its buffers already dropped; the loop goes on to
    // the others.
    if (const Result<void> released = releaseFrame(gl, chain.frames[index], format); !released) {
      log(Level::warning, "generic_renderer", "could not shrink a hidden view's render target err={}",
          released.error());
    }
  }
  for (const platform::FrameSemaphore::Frame index : free.items()) chain.in_flight.post(index);
}

}  // namespace nimbrel::renderer::generic
