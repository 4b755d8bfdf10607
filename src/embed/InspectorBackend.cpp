#include "embed/InspectorBackend.h"

#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>

#include "embed/InspectorFrameClock.h"
#include "embed/InspectorHandle.h"
#include "embed/SurfaceHandle.h"
#include "inspector/Inspector.h"
#include "platform/log/ErrorMessages.h"
#include "platform/log/Log.h"

namespace nimbrel::embed {

namespace {

// The shaders' language: OpenGL 3.2, core or compatibility profile.
constexpr const char* shader_version = "#version 150";

// The surface's inspector of its terminal, when one is open.
inspector::Inspector* coreInspectorOf(const InspectorHandle& handle) noexcept {
  if (handle.surface == nullptr) return nullptr;
  return SurfaceHandle::of(handle.surface).inspector_state.get();
}

// The windows of one frame pass; none without the surface's inspector.
void drawWindows(const InspectorHandle& handle) noexcept {
  inspector::Inspector* const core_inspector = coreInspectorOf(handle);
  if (core_inspector == nullptr) return;
  surface::CoreSurface& core = SurfaceHandle::coreOf(handle.surface);
  core_inspector->render(core);
  // The terminal view shows what the inspector picks and overlays.
  if (const Result<void> woken = core.notifyRenderer(); !woken) error_log::inspectorRenderFailed(woken.error());
}

}  // namespace

bool initInspectorBackend(InspectorHandle& inspector) noexcept {
  shutDownInspectorBackend(inspector);
  inspector.backend_ready = ImGui_ImplOpenGL3_Init(shader_version);
  if (!inspector.backend_ready) log(Level::warning, "embedded_window", "failed to initialize metal backend");
  return inspector.backend_ready;
}

void shutDownInspectorBackend(InspectorHandle& inspector) noexcept {
  ImGui::SetCurrentContext(inspector.context);
  if (!inspector.backend_ready) return;
  ImGui_ImplOpenGL3_Shutdown();
  inspector.backend_ready = false;
}

void renderInspectorFrame(InspectorHandle& inspector, platform::Clock clock) noexcept {
  if (!inspector.backend_ready) return;
  // The frame is built twice and only the second is drawn: windows that
  // appeared or changed size in the first have settled by then.
  for (int pass = 0; pass < 2; ++pass) {
    ImGui::SetCurrentContext(inspector.context);
    ImGui_ImplOpenGL3_NewFrame();
    if (!advanceFrameClock(inspector, clock)) {
      error_log::inspectorRenderFailed(Error::Unsupported);
      return;
    }
    ImGui::NewFrame();
    drawWindows(inspector);
    ImGui::Render();
  }
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace nimbrel::embed
