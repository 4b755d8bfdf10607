/*
 * Keeps two settings for the whole process in function-local statics, built on first use: the
 * renderer with its settled flag, and selection support. The setters assert the main thread, the
 * getters do not.
 */
#include "bridge/SurfacePlatform.h"

#include "base/MainThread.h"

namespace vorlix {

namespace {

struct Choice {
  // Holds ReadbackRendering at first, as a variant starts with its first alternative.
  SurfaceRenderer renderer;
  bool settled = false;
};

Choice& choice() {
  static Choice current;
  return current;
}

bool& selectionSupported() {
  static bool supported = true;
  return supported;
}

}  // namespace

bool SurfacePlatform::choose(SurfaceRenderer renderer) {
  assertMainThread("SurfacePlatform::choose");
  if (choice().settled) return false;
  choice() = Choice{renderer, true};
  return true;
}

const SurfaceRenderer& SurfacePlatform::renderer() { return choice().renderer; }

void SurfacePlatform::settle() {
  assertMainThread("SurfacePlatform::settle");
  choice().settled = true;
}

void SurfacePlatform::setSupportsSelection(bool supports) {
  assertMainThread("SurfacePlatform::setSupportsSelection");
  selectionSupported() = supports;
}

bool SurfacePlatform::supportsSelection() { return selectionSupported(); }

}  // namespace vorlix
