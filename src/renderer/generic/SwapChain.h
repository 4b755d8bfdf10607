#pragma once

// The frames a renderer draws in turn, so that the CPU prepares one while the
// GPU still works on the others: each has its own buffers, atlas textures and
// target. A permit of `in_flight` is taken for each frame drawn and given back
// when nothing reads its target any more: when the GPU has finished with it,
// or, for a target its layer lent out, when the layer has it back.

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>

#include "platform/FrameSemaphore.h"
#include "renderer/Buffer.h"
#include "renderer/CustomShaderState.h"
#include "renderer/Target.h"
#include "renderer/Texture.h"
#include "renderer/generic/AtlasCopy.h"

namespace nimbrel::renderer::generic {

struct SwapFrame {
  OpenGL::Buffer uniforms;
  OpenGL::Buffer cell_text;
  OpenGL::Buffer cell_bg;
  // The CellBgRun records the cell backgrounds are drawn from.
  OpenGL::Buffer cell_bg_runs;
  // The background image record, while an image is shown.
  OpenGL::Buffer bg_image;
  AtlasCopy grayscale_atlas;
  AtlasCopy color_atlas;
  std::optional<OpenGL::Target> target;
  std::uint64_t target_generation = 0;
  // Only while custom shaders are loaded.
  std::optional<OpenGL::CustomShaderState> custom;
  // Signalled after the last read of a target lent out, which came back
  // with it; the renderer waits on it before drawing there again, and
  // deletes it.
  GLsync release_fence = nullptr;
};

struct SwapChain {
  static constexpr std::uint32_t frame_count = platform::FrameSemaphore::frame_count;

  std::array<SwapFrame, frame_count> frames;
  platform::FrameSemaphore in_flight;
  // Set at teardown: every draw then fails with Defunct.
  std::atomic<bool> defunct{false};
  // Raised when the targets' pixel format changes: every frame makes a new
  // target at its next draw.
  std::uint64_t target_generation = 0;
};

}  // namespace nimbrel::renderer::generic
