#pragma once

// A frame the core drew into a texture of the host's share group, as the
// host holds it until it gives it back.

#include <cstdint>

namespace vorlix {

struct PresentedFrame {
  std::uint32_t texture = 0;  // RGBA8, premultiplied alpha, row 0 at the top
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  double scale = 1.0;
  std::uint64_t generation = 0;
  bool srgb = false;  // sample without decoding
  void* acquireFence = nullptr;  // a GLsync to wait on before sampling, or null
  // Gives the frame back on the main thread, once, with a GLsync made after
  // the host's last use of the texture (the core deletes it), or null.
  void (*release)(void* token, void* fence) = nullptr;
  void* token = nullptr;
};

}  // namespace vorlix
