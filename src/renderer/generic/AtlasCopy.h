#pragma once

// A frame's texture of one glyph atlas, and what it knows of the atlas as it
// last uploaded it, so that the next upload sends only what was written
// since: the area between the skyline seen then and the one seen now.

#include <cstdint>
#include <optional>

#include "base/Allocator.h"
#include "base/Error.h"
#include "font/Atlas.h"
#include "platform/gpu/Gl.h"
#include "renderer/OwnedArray.h"
#include "renderer/Texture.h"

namespace nimbrel::renderer::generic {

struct AtlasCopy {
  OpenGL::Texture texture;
  // The atlas's modification and growth counts at the last upload; none
  // until the first, or after the atlas was replaced.
  std::optional<std::uint64_t> uploaded;
  std::uint64_t resized = 0;
  OwnedArray<font::Atlas::Node> skyline;

  // The next upload sends the whole atlas.
  void forget() noexcept { uploaded.reset(); }
};

// Brings `copy` up to date with `atlas`, under the atlas's grid lock: nothing
// when it is, all of it after a growth, a replacement or a write the skyline
// does not show, else the area written since. The errors of the upload.
[[nodiscard]] Result<void> syncAtlas(platform::gpu::Gl& gl, Allocator& allocator, font::Atlas& atlas,
                                     AtlasCopy& copy) noexcept;

}  // namespace nimbrel::renderer::generic
