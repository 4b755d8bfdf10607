// The input of a surface's inspector view, forwarded by the application to
// the inspector's Dear ImGui context. The pointer is over the inspector, so
// first the application hears that it is over no terminal link.

#include <nimbrel/nimbrel.h>

#include <imgui.h>

#include <string_view>

#include "embed/Guard.h"
#include "embed/InspectorHandle.h"
#include "embed/SurfaceHandle.h"
#include "inspector/ImguiInput.h"
#include "surface/RuntimeSenders.h"

using namespace nimbrel;
using embed::InspectorHandle;
namespace imgui_input = inspector::imgui_input;

namespace {

// The bit of the scroll mods set for a delta in pixels.
constexpr nimbrel_input_scroll_mods_t precise_inspector_scroll = 1;

// The inspector, its context made current, after the link news.
InspectorHandle& takeInput(nimbrel_inspector_t inspector) noexcept {
  InspectorHandle& handle = InspectorHandle::of(inspector);
  surface::raise<surface::RuntimeActionTag::mouse_over_link>(embed::SurfaceHandle::coreOf(handle.surface),
                                                              std::string_view());
  ImGui::SetCurrentContext(handle.context);
  return handle;
}

input::Key keyOf(std::int32_t key) noexcept {
  return key >= 0 && std::size_t(key) < input::enum_count<input::Key> ? input::Key(key) : input::Key::unidentified;
}

input::MouseButton buttonOf(std::int32_t button) noexcept {
  return button >= 0 && std::size_t(button) < input::mouse_button_count ? input::MouseButton(button)
                                                                         : input::MouseButton::unknown;
}

}  // namespace

extern "C" {

// Enumerated values come as plain integers, as C may pass any.
void nimbrel_inspector_mouse_button(nimbrel_inspector_t inspector, int32_t state, int32_t button,
                                    int32_t /*mods*/) noexcept {
  embed::guarded(embed::failedIn("nimbrel_inspector_mouse_button"), [&] {
    takeInput(inspector);
    const input::MouseButtonState pressed =
        state == NIMBREL_MOUSE_PRESS ? input::MouseButtonState::press : input::MouseButtonState::release;
    imgui_input::addMouseButton(ImGui::GetIO(), pressed, buttonOf(button));
  });
}

void nimbrel_inspector_mouse_pos(nimbrel_inspector_t inspector, double x, double y) noexcept {
  embed::guarded(embed::failedIn("nimbrel_inspector_mouse_pos"), [&] {
    const InspectorHandle& handle = takeInput(inspector);
    imgui_input::addMousePos(ImGui::GetIO(), x, y, handle.content_scale);
  });
}

void nimbrel_inspector_mouse_scroll(nimbrel_inspector_t inspector, double x, double y,
                                    nimbrel_input_scroll_mods_t mods) noexcept {
  embed::guarded(embed::failedIn("nimbrel_inspector_mouse_scroll"), [&] {
    takeInput(inspector);
    imgui_input::addMouseWheel(ImGui::GetIO(), x, y, (mods & precise_inspector_scroll) != 0);
  });
}

void nimbrel_inspector_key(nimbrel_inspector_t inspector, int32_t action, int32_t key, int32_t mods) noexcept {
  embed::guarded(embed::failedIn("nimbrel_inspector_key"), [&] {
    takeInput(inspector);
    // A repeat holds the key as a press does.
    const input::KeyAction pressed = action == NIMBREL_KEY_RELEASE ? input::KeyAction::release : input::KeyAction::press;
    imgui_input::addKey(ImGui::GetIO(), pressed, keyOf(key), input::Mods{std::uint16_t(mods)});
  });
}

void nimbrel_inspector_text(nimbrel_inspector_t inspector, const char* text) noexcept {
  embed::guarded(embed::failedIn("nimbrel_inspector_text"), [&] {
    takeInput(inspector);
    if (text != nullptr) ImGui::GetIO().AddInputCharactersUTF8(text);
  });
}

void nimbrel_inspector_set_focus(nimbrel_inspector_t inspector, bool focused) noexcept {
  embed::guarded(embed::failedIn("nimbrel_inspector_set_focus"), [&] {
    takeInput(inspector);
    ImGui::GetIO().AddFocusEvent(focused);
  });
}
}
