#include "embed/InspectorLifecycle.h"

#include <imgui.h>

#include <span>
#include <utility>

#include "embed/InspectorBackend.h"
#include "font/EmbeddedFonts.h"
#include "inspector/ImguiInput.h"
#include "platform/log/ErrorMessages.h"

namespace nimbrel::embed {

namespace {

constexpr float inspector_font_pixels = 32;

// A context of its own, set up for the inspector and left current. Nothing
// of it is saved or loaded, and its font is the program's JetBrains Mono,
// which the atlas must not free: it takes a copy of its own.
ImGuiContext* newInspectorContext() noexcept {
  ImGuiContext* const context = ImGui::CreateContext();
  ImGui::SetCurrentContext(context);
  ImGuiIO& io = ImGui::GetIO();
  io.BackendPlatformName = "nimbrel_embedded";
  io.ConfigFlags |= ImGuiConfigFlags_IsSRGB;
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  inspector::imgui_input::mapNamedKeys(io);

  const std::span<const std::byte> font = font::embeddedFont(font::EmbeddedFont::jetbrains_mono_regular);
  ImFontConfig config;
  config.FontDataOwnedByAtlas = false;
  io.Fonts->AddFontFromMemoryTTF(const_cast<std::byte*>(font.data()), int(font.size()), inspector_font_pixels,
                                 &config);
  return context;
}

// What the core keeps for an inspector, linked to the surface's threads;
// logged and left out when it cannot be made.
void activateInspector(SurfaceHandle& surface) noexcept {
  surface::CoreSurface& core = *surface.core;
  Result<inspector::InspectorPtr> made = inspector::Inspector::create(core.allocator, core.renderer_state_mutex);
  if (!made) {
    error_log::inspectorActivateFailed(made.error());
    return;
  }
  surface.inspector_state = std::move(*made);
  core.linkInspector(*surface.inspector_state, surface.inspector_state->rendererHook());
}

}  // namespace

InspectorHandle* openInspector(SurfaceHandle& surface) noexcept {
  if (surface.inspector != nullptr) return surface.inspector;
  Result<InspectorHandle*> made = surface.app.core.allocator.create<InspectorHandle>();
  if (!made) {
    error_log::inspectorInitFailed(made.error());
    return nullptr;
  }
  InspectorHandle& inspector = **made;
  inspector.surface = surface.handle();
  inspector.context = newInspectorContext();
  if (!surface.inspector_state) activateInspector(surface);
  surface.inspector = &inspector;
  return &inspector;
}

void closeInspector(SurfaceHandle& surface) noexcept {
  InspectorHandle* const inspector = std::exchange(surface.inspector, nullptr);
  if (inspector == nullptr) return;
  if (surface.inspector_state) {
    surface.core->unlinkInspector();
    surface.inspector_state.reset();
  }
  shutDownInspectorBackend(*inspector);
  ImGui::SetCurrentContext(inspector->context);
  ImGui::DestroyContext(inspector->context);
  surface.app.core.allocator.destroy(inspector);
}

}  // namespace nimbrel::embed
