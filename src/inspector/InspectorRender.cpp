// The inspector's windows in one frame. This Dear ImGui release cannot dock,
// so one window covering the view, "Main Dockspace", holds the inspector's
// windows as the tabs of its tab bar, Terminal first and selected when the
// window is new; the windows opened from the Terminal tab float over it.

#include <imgui.h>
#include <imgui_internal.h>

#include <mutex>

#include "inspector/EventLogs.h"
#include "inspector/Inspector.h"
#include "inspector/InspectorWindows.h"
#include "surface/CoreSurface.h"

namespace nimbrel::inspector {
namespace {

constexpr const char* host_title = "Main Dockspace";
// Fixed over the view, without decorations, and kept behind the windows
// that float over it when it takes the focus.
constexpr ImGuiWindowFlags host_flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                        ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus |
                                        ImGuiWindowFlags_NoFocusOnAppearing;

// A tab whose contents scroll under the tab bar, in a child window named as
// the tab; that window, when the tab shows.
template <class Draw>
ImGuiWindow* tab(const char* label, ImGuiTabItemFlags flags, Draw&& draw) {
  if (!ImGui::BeginTabItem(label, nullptr, flags)) return nullptr;
  ImGuiWindow* shown = nullptr;
  if (ImGui::BeginChild(label)) {
    shown = ImGui::GetCurrentWindow();
    draw();
  }
  ImGui::EndChild();
  ImGui::EndTabItem();
  return shown;
}

}  // namespace

void Inspector::render(surface::CoreSurface& surface) noexcept {
  const bool first_frame = ImGui::FindWindowByName(host_title) == nullptr;
  const ImGuiViewport& view = *ImGui::GetMainViewport();
  ImGui::SetNextWindowPos(view.WorkPos);
  ImGui::SetNextWindowSize(view.WorkSize);
  ImGui::Begin(host_title, nullptr, host_flags);

  ImGuiWindow* terminal_window = nullptr;
  {
    const std::unique_lock held(terminal_lock_);
    terminal::Terminal& terminal = surface.terminal;
    if (ImGui::BeginTabBar("windows")) {
      const ImGuiTabItemFlags terminal_flags = first_frame ? ImGuiTabItemFlags_SetSelected : 0;
      terminal_window = tab("Terminal", terminal_flags, [&] { renderTerminalTab(*this, terminal); });
      tab("Surface", 0, [&] { renderSurfaceTab(*this, surface); });
      tab("Keyboard", 0, [&] { renderKeyboard(*this); });
      tab("Terminal IO", 0, [&] { renderTerminalIo(*this, terminal.colors.palette, held); });
      tab("Renderer", 0, [&] { renderRendererTab(locked(held).overlays); });
      ImGui::EndTabBar();
    }
    ImGui::End();
    renderTerminalWindows(*this, terminal);
  }

  if (first_frame && terminal_window != nullptr) ImGui::FocusWindow(terminal_window);
}

}  // namespace nimbrel::inspector
