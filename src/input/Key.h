#pragma once

// The physical keys of a keyboard, named by the snake-case forms of the W3C UI
// Events `code` values ("key_a", "digit_1", "arrow_up"); enumName(key) is a
// key's name and its text form.

#include <cstdint>
#include <optional>
#include <string_view>

#include "base/NamedEnum.h"

namespace nimbrel::input {

// In this order, numbered from 0.
#define NIMBREL_INPUT_KEYS(X) \
  X(unidentified) X(backquote) X(backslash) X(bracket_left) X(bracket_right) X(comma) X(digit_0)  \
  X(digit_1) X(digit_2) X(digit_3) X(digit_4) X(digit_5) X(digit_6) X(digit_7) X(digit_8)         \
  X(digit_9) X(equal) X(intl_backslash) X(intl_ro) X(intl_yen) X(key_a) X(key_b) X(key_c)         \
  X(key_d) X(key_e) X(key_f) X(key_g) X(key_h) X(key_i) X(key_j) X(key_k) X(key_l) X(key_m)       \
  X(key_n) X(key_o) X(key_p) X(key_q) X(key_r) X(key_s) X(key_t) X(key_u) X(key_v) X(key_w)       \
  X(key_x) X(key_y) X(key_z) X(minus) X(period) X(quote) X(semicolon) X(slash) X(alt_left)        \
  X(alt_right) X(backspace) X(caps_lock) X(context_menu) X(control_left) X(control_right)         \
  X(enter) X(meta_left) X(meta_right) X(shift_left) X(shift_right) X(space) X(tab) X(convert)     \
  X(kana_mode) X(non_convert) X(delete_) X(end) X(help) X(home) X(insert) X(page_down) X(page_up) \
  X(arrow_down) X(arrow_left) X(arrow_right) X(arrow_up) X(num_lock) X(numpad_0) X(numpad_1)      \
  X(numpad_2) X(numpad_3) X(numpad_4) X(numpad_5) X(numpad_6) X(numpad_7) X(numpad_8) X(numpad_9) \
  X(numpad_add) X(numpad_backspace) X(numpad_clear) X(numpad_clear_entry) X(numpad_comma)         \
  X(numpad_decimal) X(numpad_divide) X(numpad_enter) X(numpad_equal) X(numpad_memory_add)         \
  X(numpad_memory_clear) X(numpad_memory_recall) X(numpad_memory_store) X(numpad_memory_subtract) \
  X(numpad_multiply) X(numpad_paren_left) X(numpad_paren_right) X(numpad_subtract)                \
  X(numpad_separator) X(numpad_up) X(numpad_down) X(numpad_right) X(numpad_left) X(numpad_begin)  \
  X(numpad_home) X(numpad_end) X(numpad_insert) X(numpad_delete) X(numpad_page_up)                \
  X(numpad_page_down) X(escape) X(f1) X(f2) X(f3) X(f4) X(f5) X(f6) X(f7) X(f8) X(f9) X(f10)      \
  X(f11) X(f12) X(f13) X(f14) X(f15) X(f16) X(f17) X(f18) X(f19) X(f20) X(f21) X(f22) X(f23)      \
  X(f24) X(f25) X(fn) X(fn_lock) X(print_screen) X(scroll_lock) X(pause) X(browser_back)          \
  X(browser_favorites) X(browser_forward) X(browser_home) X(browser_refresh) X(browser_search)    \
  X(browser_stop) X(eject) X(launch_app_1) X(launch_app_2) X(launch_mail) X(media_play_pause)     \
  X(media_select) X(media_stop) X(media_track_next) X(media_track_previous) X(power) X(sleep)     \
  X(audio_volume_down) X(audio_volume_mute) X(audio_volume_up) X(wake_up) X(copy) X(cut) X(paste)

NIMBREL_NAMED_ENUM(Key, std::uint8_t, NIMBREL_INPUT_KEYS)
static_assert(enum_count<Key> == 176);

// The key of a W3C code name: "KeyA", "Digit1", "NumpadMemoryAdd" and "F12",
// and also the key names in any ASCII case ("KEY_A"). Other capitalisations
// ("KEYA") and names over 128 bytes are not found.
[[nodiscard]] std::optional<Key> keyFromW3C(std::string_view name) noexcept;

}  // namespace nimbrel::input
