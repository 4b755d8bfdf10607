/*
 * Holds one colour for the whole process, a light grey until another is registered. It has no
 * lock, so reading and registering both assert the main thread.
 */
#include "bridge/WindowBackgroundColor.h"

#include "base/MainThread.h"

namespace vorlix {

namespace {

// Returns a reference so that registering can assign through it.
Rgba& registeredWindowBackground() {
  static Rgba color{0xEF / 255.0, 0xEF / 255.0, 0xEF / 255.0};
  return color;
}

}  // namespace

Rgba platformWindowBackgroundColor() {
  assertMainThread("platformWindowBackgroundColor");
  return registeredWindowBackground();
}

void registerPlatformWindowBackgroundColor(Rgba color) {
  assertMainThread("registerPlatformWindowBackgroundColor");
  registeredWindowBackground() = color;
}

}  // namespace vorlix
