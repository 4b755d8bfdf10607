#pragma once

// How surfaces reach the screen, chosen once per process before the first
// surface: through textures of the host's EGL share group, or as frames read
// back into images. Until a choice is made, surfaces read back.

#include <variant>

namespace vorlix {

struct TextureRendering {
  void* eglDisplay = nullptr;   // the host's EGLDisplay
  void* shareContext = nullptr; // an EGLContext of the host's share group

  friend bool operator==(const TextureRendering&, const TextureRendering&) = default;
};

struct ReadbackRendering {
  friend bool operator==(const ReadbackRendering&, const ReadbackRendering&) = default;
};

using SurfaceRenderer = std::variant<ReadbackRendering, TextureRendering>;

class SurfacePlatform {
 public:
  // False, changing nothing, once a choice was made or a surface was made.
  static bool choose(SurfaceRenderer renderer);
  static const SurfaceRenderer& renderer();
  static bool usesTexture() { return std::holds_alternative<TextureRendering>(renderer()); }
  // Fixes the choice: called as a surface is made.
  static void settle();

  // Whether the desktop has a selection clipboard (X11's PRIMARY); the core
  // copies on select to the standard clipboard where it has none. Told
  // before the app is made; true until then.
  static void setSupportsSelection(bool supports);
  static bool supportsSelection();
};

}  // namespace vorlix
