#pragma once

// What a hidden view gives back: with no frame in flight, each frame's
// target (and custom-shader textures) shrinks to 1 × 1 pixels, and its atlas
// copies and buffers go, all but the frames lent to the embedder. The next
// visible draw makes them again and uploads the atlases whole.

#include "platform/gpu/Gl.h"
#include "renderer/PixelFormat.h"
#include "renderer/generic/SwapChain.h"

namespace nimbrel::renderer::generic {

// Renderer thread, its context current, under the draw lock. Nothing after
// teardown. A target that cannot be made is logged and the old one stays;
// the permits are given back all the same.
void releaseHiddenFrames(platform::gpu::Gl& gl, SwapChain& chain, OpenGL::PixelFormat format) noexcept;

}  // namespace nimbrel::renderer::generic
