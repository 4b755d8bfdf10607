#pragma once

// An inspector's drawing: Dear ImGui's OpenGL 3 backend in the inspector's
// context, on whatever OpenGL context the caller has current. The inspector
// never makes a context of its own; each call here runs between the
// caller's make-current and its present. Main thread only.

#include "platform/loop/EventLoop.h"

namespace nimbrel::embed {

struct InspectorHandle;

// Sets the backend up in the inspector's context, shutting an earlier one
// down first; whether it is ready. A failure is logged as a warning.
bool initInspectorBackend(InspectorHandle& inspector) noexcept;

// Shuts the backend down when it was set up, freeing its OpenGL objects in
// the caller's current context. Freeing the inspector calls this before it
// destroys the inspector's Dear ImGui context.
void shutDownInspectorBackend(InspectorHandle& inspector) noexcept;

// Builds the inspector's frame and draws it into the framebuffer the caller
// has bound; nothing before the backend is ready. When `clock` fails the
// frame is dropped, nothing drawn, and logged as Unsupported.
void renderInspectorFrame(InspectorHandle& inspector, platform::Clock clock = platform::monotonicClock) noexcept;

}  // namespace nimbrel::embed
