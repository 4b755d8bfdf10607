/*
 * Translates key, button, pointer and wheel events into fields of ImGuiIO. Three constant lists
 * are folded at compile time into one table from key to slot, a slot being the numeric value of a
 * key. keyIndex reads that table, and addKey sets the down flag at the slot it returns.
 * mapNamedKeys has to run on the same ImGuiIO before Dear ImGui can find its named keys among
 * those flags.
 */
#include "inspector/ImguiInput.h"

#include <array>
#include <iterator>
#include <optional>
#include <utility>

#include "base/NamedEnum.h"

namespace nimbrel::inspector::imgui_input {

namespace {

using input::Key;
using input::KeyAction;
using input::Mods;
using input::MouseButton;

// Runs of keys in key order, each key its own Dear ImGui key.
constexpr std::pair<Key, Key> own_key_runs[] = {
    {Key::digit_0, Key::digit_9},
    {Key::key_a, Key::key_z},
    {Key::numpad_0, Key::numpad_9},
    {Key::f1, Key::f12},
};

// The other keys that are their own Dear ImGui key.
constexpr Key own_keys[] = {
    Key::backquote,    Key::backslash,     Key::bracket_left,   Key::bracket_right,   Key::comma,
    Key::equal,        Key::minus,         Key::period,         Key::quote,           Key::semicolon,
    Key::slash,        Key::alt_left,      Key::alt_right,      Key::control_left,    Key::control_right,
    Key::meta_left,    Key::meta_right,    Key::shift_left,     Key::shift_right,     Key::backspace,
    Key::caps_lock,    Key::context_menu,  Key::enter,          Key::space,           Key::tab,
    Key::escape,       Key::delete_,       Key::end,            Key::home,            Key::insert,
    Key::page_down,    Key::page_up,       Key::arrow_down,     Key::arrow_left,      Key::arrow_right,
    Key::arrow_up,     Key::num_lock,      Key::numpad_add,     Key::numpad_decimal,  Key::numpad_divide,
    Key::numpad_enter, Key::numpad_equal,  Key::numpad_multiply, Key::numpad_subtract, Key::print_screen,
    Key::scroll_lock,  Key::pause,
};

// Numpad keys that are another key's Dear ImGui key.
constexpr std::pair<Key, Key> stand_ins[] = {
    {Key::numpad_up, Key::arrow_up},         {Key::numpad_down, Key::arrow_down},
    {Key::numpad_right, Key::arrow_right},   {Key::numpad_left, Key::arrow_left},
    {Key::numpad_begin, Key::tab},           {Key::numpad_home, Key::home},
    {Key::numpad_end, Key::end},             {Key::numpad_insert, Key::insert},
    {Key::numpad_delete, Key::delete_},      {Key::numpad_page_up, Key::page_up},
    {Key::numpad_page_down, Key::page_down},
};

// For each key, the key whose slot holds its Dear ImGui key.
constexpr auto slot_keys = [] {
  // Slots start empty, so a key in none of the three lists stays without one, as f13 does, and
  // keyIndex reports none for it.
  std::array<std::optional<Key>, input::enum_count<Key>> slots{};
  for (const auto& [first, last] : own_key_runs) {
    // Both ends are included, and the loop counts by enumerator value, so a run is right only
    // while its keys stay contiguous and in order in Key.
    for (std::size_t key = std::size_t(first); key <= std::size_t(last); ++key) slots[key] = Key(key);
  }
  for (const Key key : own_keys) slots[std::size_t(key)] = key;
  // The value stored is the other key: numpad_up's entry holds arrow_up, so the two share one down
  // flag and the latest event of either sets it.
  for (const auto& [key, stands_for] : stand_ins) slots[std::size_t(key)] = stands_for;
  return slots;
}();

// Dear ImGui's named keys, each at the slot of its key.
constexpr std::pair<ImGuiKey, Key> named_keys[] = {
    {ImGuiKey_Tab, Key::tab},
    {ImGuiKey_LeftArrow, Key::arrow_left},
    {ImGuiKey_RightArrow, Key::arrow_right},
    {ImGuiKey_UpArrow, Key::arrow_up},
    {ImGuiKey_DownArrow, Key::arrow_down},
    {ImGuiKey_PageUp, Key::page_up},
    {ImGuiKey_PageDown, Key::page_down},
    {ImGuiKey_Home, Key::home},
    {ImGuiKey_End, Key::end},
    {ImGuiKey_Insert, Key::insert},
    {ImGuiKey_Delete, Key::delete_},
    {ImGuiKey_Backspace, Key::backspace},
    {ImGuiKey_Space, Key::space},
    {ImGuiKey_Enter, Key::enter},
    {ImGuiKey_Escape, Key::escape},
    {ImGuiKey_KeyPadEnter, Key::numpad_enter},
    {ImGuiKey_A, Key::key_a},
    {ImGuiKey_C, Key::key_c},
    {ImGuiKey_V, Key::key_v},
    {ImGuiKey_X, Key::key_x},
    {ImGuiKey_Y, Key::key_y},
    {ImGuiKey_Z, Key::key_z},
};
// Stops the build when Dear ImGui's count of named keys differs from this list, which would leave
// a KeyMap entry unset.
static_assert(std::size(named_keys) == ImGuiKey_COUNT);
// Slots are key values, so the whole enum has to fit in KeysDown for addKey to write within the
// array.
static_assert(input::enum_count<Key> <= sizeof(ImGuiIO::KeysDown) / sizeof(ImGuiIO::KeysDown[0]));

}  // namespace

std::optional<std::size_t> keyIndex(Key key) noexcept {
  const std::optional<Key> slot = slot_keys[std::size_t(key)];
  if (!slot) return std::nullopt;
  return std::size_t(*slot);
}

void mapNamedKeys(ImGuiIO& io) noexcept {
  for (const auto& [named, key] : named_keys) io.KeyMap[named] = int(key);
}

void addKey(ImGuiIO& io, KeyAction action, Key key, Mods mods) noexcept {
  io.KeyShift = mods.has(Mods::shift);
  io.KeyCtrl = mods.has(Mods::ctrl);
  io.KeyAlt = mods.has(Mods::alt);
  io.KeySuper = mods.has(Mods::super);
  // A repeat counts as held, like a press. A key without a slot has still updated the modifiers
  // above.
  if (const std::optional<std::size_t> slot = keyIndex(key)) io.KeysDown[*slot] = action != KeyAction::release;
}

void addMouseButton(ImGuiIO& io, input::MouseButtonState state, MouseButton button) noexcept {
  std::size_t index = 0;
  switch (button) {
    case MouseButton::left: index = 0; break;
    case MouseButton::right: index = 1; break;
    case MouseButton::middle: index = 2; break;
    // Returning here keeps a further button from being written to index 0 as if it were the left
    // one.
    default: return;
  }
  io.MouseDown[index] = state == input::MouseButtonState::press;
}

void addMousePos(ImGuiIO& io, double x, double y, double scale) noexcept {
  // Scaled in double and narrowed last: x = 100.5 at scale 2 gives 201 pixels.
  io.MousePos = ImVec2(float(x * scale), float(y * scale));
}

void addMouseWheel(ImGuiIO& io, double x, double y, bool precise) noexcept {
  const double factor = precise ? 0.1 : 1.0;
  // Added rather than assigned, so several scrolls within one frame all count: two precise scrolls
  // of y = 30 make 6.
  io.MouseWheelH += float(x * factor);
  io.MouseWheel += float(y * factor);
}

}  // namespace nimbrel::inspector::imgui_input
