// A surface's inspector from the application: opening and closing it, and
// the size and scale of the view it draws in.

#include <nimbrel/nimbrel.h>

#include <imgui.h>

#include "embed/Guard.h"
#include "embed/InspectorHandle.h"
#include "embed/InspectorLifecycle.h"
#include "embed/SurfaceHandle.h"

using namespace nimbrel;
using embed::InspectorHandle;
using embed::SurfaceHandle;

extern "C" {

nimbrel_inspector_t nimbrel_surface_inspector(nimbrel_surface_t surface) noexcept {
  return embed::guarded<nimbrel_inspector_t>(nullptr, embed::failedIn("nimbrel_surface_inspector"), [&] {
    InspectorHandle* const inspector = embed::openInspector(SurfaceHandle::of(surface));
    return inspector != nullptr ? inspector->handle() : nullptr;
  });
}

void nimbrel_inspector_free(nimbrel_surface_t surface) noexcept {
  embed::guarded(embed::failedIn("nimbrel_inspector_free"),
                 [&] { embed::closeInspector(SurfaceHandle::of(surface)); });
}

void nimbrel_inspector_set_size(nimbrel_inspector_t inspector, uint32_t width, uint32_t height) noexcept {
  embed::guarded(embed::failedIn("nimbrel_inspector_set_size"), [&] {
    ImGui::SetCurrentContext(InspectorHandle::of(inspector).context);
    ImGui::GetIO().DisplaySize = ImVec2(float(width), float(height));
  });
}

void nimbrel_inspector_set_content_scale(nimbrel_inspector_t inspector, double x, double /*y*/) noexcept {
  embed::guarded(embed::failedIn("nimbrel_inspector_set_content_scale"), [&] {
    InspectorHandle& handle = InspectorHandle::of(inspector);
    ImGui::SetCurrentContext(handle.context);
    handle.content_scale = x;
    // From the defaults each time, so that scales do not compound.
    ImGuiStyle style;
    style.ScaleAllSizes(float(x));
    ImGui::GetStyle() = style;
  });
}
}
