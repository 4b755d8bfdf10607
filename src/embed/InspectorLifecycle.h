#pragma once

// Opening and closing the inspector of a surface the application holds.

#include "embed/InspectorHandle.h"
#include "embed/SurfaceHandle.h"

namespace nimbrel::embed {

// The surface's inspector, made on first use with a Dear ImGui context of
// its own; null, logged, when its record cannot be had. Without memory for
// what the core keeps, logged too, the inspector still works but shows
// nothing of the terminal.
InspectorHandle* openInspector(SurfaceHandle& surface) noexcept;
// Frees the surface's inspector, if it has one, with its context and what
// the core kept for it.
void closeInspector(SurfaceHandle& surface) noexcept;

}  // namespace nimbrel::embed
