/*
 * Checks the key translation from two sides. One test walks the whole Key enum and compares the
 * presence of a slot with a hand-written list. The other sends presses and releases through addKey
 * and asks Dear ImGui itself whether the named key is down, so the KeyMap entries and the slots
 * have to agree.
 */
#include "inspector/ImguiInput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "base/NamedEnum.h"

namespace nimbrel::inspector::imgui_input {
namespace {

using input::Key;

// The keys Dear ImGui has no key for, listed by name: every other key has
// one.
constexpr Key keys_without_one[] = {
    Key::unidentified,        Key::intl_backslash,       Key::intl_ro,
    Key::intl_yen,            Key::convert,              Key::kana_mode,
    Key::non_convert,         Key::help,                 Key::numpad_backspace,
    Key::numpad_clear,        Key::numpad_clear_entry,   Key::numpad_comma,
    Key::numpad_memory_add,   Key::numpad_memory_clear,  Key::numpad_memory_recall,
    Key::numpad_memory_store, Key::numpad_memory_subtract, Key::numpad_paren_left,
    Key::numpad_paren_right,  Key::numpad_separator,     Key::f13,
    Key::f14,                 Key::f15,                  Key::f16,
    Key::f17,                 Key::f18,                  Key::f19,
    Key::f20,                 Key::f21,                  Key::f22,
    Key::f23,                 Key::f24,                  Key::f25,
    Key::fn,                  Key::fn_lock,              Key::browser_back,
    Key::browser_favorites,   Key::browser_forward,      Key::browser_home,
    Key::browser_refresh,     Key::browser_search,       Key::browser_stop,
    Key::eject,               Key::launch_app_1,         Key::launch_app_2,
    Key::launch_mail,         Key::media_play_pause,     Key::media_select,
    Key::media_stop,          Key::media_track_next,     Key::media_track_previous,
    Key::power,               Key::sleep,                Key::audio_volume_down,
    Key::audio_volume_mute,   Key::audio_volume_up,      Key::wake_up,
    Key::copy,                Key::cut,                  Key::paste,
};

TEST(ImguiInput, OnlyTheKeysDearImguiHasNoKeyForHaveNoSlot) {
  // Going through the enum by value makes a newly added key fail here until it gets a slot or a
  // place in the list.
  for (std::size_t value = 0; value < input::enum_count<Key>; ++value) {
    const Key key = Key(value);
    SCOPED_TRACE(input::enumName(key));
    const bool has_none = std::ranges::find(keys_without_one, key) != std::end(keys_without_one);
    // Compares both ways: a listed key that has a slot fails, and so does an unlisted key without
    // one.
    EXPECT_EQ(keyIndex(key).has_value(), !has_none);
  }
}

// Dear ImGui's own reading of its named keys finds the keys held, the
// numpad's navigation keys as the keys they stand for.
TEST(ImguiInput, DearImguiFindsItsNamedKeysAtTheirSlots) {
  const struct {
    ImGuiKey named;
    Key pressed;
  } cases[] = {
      {ImGuiKey_Tab, Key::tab},
      {ImGuiKey_Tab, Key::numpad_begin},
      {ImGuiKey_LeftArrow, Key::numpad_left},
      {ImGuiKey_RightArrow, Key::numpad_right},
      {ImGuiKey_UpArrow, Key::numpad_up},
      {ImGuiKey_DownArrow, Key::numpad_down},
      {ImGuiKey_PageUp, Key::numpad_page_up},
      {ImGuiKey_PageDown, Key::numpad_page_down},
      {ImGuiKey_Home, Key::numpad_home},
      {ImGuiKey_End, Key::numpad_end},
      {ImGuiKey_Insert, Key::numpad_insert},
      {ImGuiKey_Delete, Key::numpad_delete},
      {ImGuiKey_KeyPadEnter, Key::numpad_enter},
      {ImGuiKey_Z, Key::key_z},
  };

  ImGuiContext* const context = ImGui::CreateContext();
  // CreateContext makes the new context current only when there is none, so this is set
  // explicitly; GetIO and the queries below work on the current context.
  ImGui::SetCurrentContext(context);
  // Has to come before the cases, as GetKeyIndex reads the slot from KeyMap.
  mapNamedKeys(ImGui::GetIO());
  for (const auto& c : cases) {
    SCOPED_TRACE(input::enumName(c.pressed));
    addKey(ImGui::GetIO(), input::KeyAction::press, c.pressed, {});
    // For numpad_up, GetKeyIndex gives arrow_up's slot from KeyMap, and addKey has set the flag at
    // that same slot. No frame is needed, since IsKeyDown reads the flag directly.
    EXPECT_TRUE(ImGui::IsKeyDown(ImGui::GetKeyIndex(c.named)));
    // Releasing also clears the flag for the next case; tab and numpad_begin share a slot, so a
    // flag left set would let the second pass by itself.
    addKey(ImGui::GetIO(), input::KeyAction::release, c.pressed, {});
    EXPECT_FALSE(ImGui::IsKeyDown(ImGui::GetKeyIndex(c.named)));
  }
  ImGui::DestroyContext(context);
}

}  // namespace
}  // namespace nimbrel::inspector::imgui_input
