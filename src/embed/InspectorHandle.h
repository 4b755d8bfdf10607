#pragma once

// A surface's inspector as the application holds it (its handle in the
// embedding interface): the Dear ImGui context the inspector draws in, the
// scale of its view and its frame clock. The record of what the inspector
// keeps of the terminal is the core surface's. Main thread only.

#include <nimbrel/nimbrel.h>

#include <imgui.h>

#include <optional>

#include "platform/loop/MonotonicTime.h"

namespace nimbrel::embed {

struct InspectorHandle {
  static InspectorHandle& of(nimbrel_inspector_t inspector) noexcept {
    return *reinterpret_cast<InspectorHandle*>(inspector);
  }
  nimbrel_inspector_t handle() noexcept { return reinterpret_cast<nimbrel_inspector_t>(this); }

  nimbrel_surface_t surface = nullptr;
  ImGuiContext* context = nullptr;
  // Points of the view to pixels of its drawable.
  double content_scale = 1.0;
  // The clock reading of the last frame pass; none before the first.
  std::optional<platform::MonotonicTime> last_frame;
  // The OpenGL backend is set up in `context`.
  bool backend_ready = false;
};

}  // namespace nimbrel::embed
