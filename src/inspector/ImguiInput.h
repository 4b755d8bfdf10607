#pragma once

// The inspector's input as this build's Dear ImGui takes it: keys as the
// down flags of io.KeysDown, one slot per physical key, with io.KeyMap
// pointing Dear ImGui's few named keys at their slots; the modifiers as
// io.KeyShift, KeyCtrl, KeyAlt and KeySuper; the mouse as its position,
// button flags and wheel amounts. Text and focus need no translation: the
// callers hand them to io.AddInputCharactersUTF8 and io.AddFocusEvent.

#include <imgui.h>

#include <cstddef>
#include <optional>

#include "input/Key.h"
#include "input/KeyEvent.h"
#include "input/Mods.h"
#include "input/MouseButton.h"

namespace nimbrel::inspector::imgui_input {

// The slot of io.KeysDown that holds the Dear ImGui key of `key`; none for
// a key Dear ImGui has no key for. The numpad's navigation keys share the
// slots of the keys they stand for (numpad_up is the up arrow).
std::optional<std::size_t> keyIndex(input::Key key) noexcept;

// Points io.KeyMap's named keys at the slots of keyIndex.
void mapNamedKeys(ImGuiIO& io) noexcept;

// The four modifiers of `mods`, always; then the key, held unless released,
// when it has a Dear ImGui key.
void addKey(ImGuiIO& io, input::KeyAction action, input::Key key, input::Mods mods) noexcept;

// The left, right and middle buttons are Dear ImGui's first three; other
// buttons add nothing.
void addMouseButton(ImGuiIO& io, input::MouseButtonState state, input::MouseButton button) noexcept;

// A pointer at (x, y) view points, `scale` pixels to the point.
void addMousePos(ImGuiIO& io, double x, double y, double scale) noexcept;

// A scroll of (x, y), a tenth of that for a precise device's pixels; the
// amounts add up until the next frame takes them.
void addMouseWheel(ImGuiIO& io, double x, double y, bool precise) noexcept;

}  // namespace nimbrel::inspector::imgui_input
