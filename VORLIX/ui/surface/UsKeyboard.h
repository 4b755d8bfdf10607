#pragma once

// The keys of the "us" keyboard layout, for key events that carry no key of
// their own: a character's key, to type a text as a window system would
// (the test control's "type"), and a Qt key's, for synthetic events (scan
// code 0, as QTest makes them), so that the core still knows which key it
// is ("\r" is Return).

#include <expected>
#include <string>
#include <string_view>
#include <vector>

namespace vorlix::ui {

struct UsKey {
  unsigned keycode = 0;  // XKB: evdev + 8
  unsigned keysym = 0;
  bool shift = false;
  int qt_key = 0;        // Qt::Key
  char32_t character = 0;
};

// The keys in order, or the error naming the first character no key of the
// layout types (the text must be UTF-8).
std::expected<std::vector<UsKey>, std::string> usKeysTyping(std::string_view utf8);

// The XKB keycode of the layout's key that Qt names `qt_key`; 0 for none.
unsigned usKeycodeOf(int qt_key);

}  // namespace vorlix::ui
