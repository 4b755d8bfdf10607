// x11-hold-key KEYCODE MODIFIERS: another X client that holds a passive
// grab of a key on the root window, as a program with a global shortcut
// of its own does; the end-to-end tests start it before the application.
// MODIFIERS are words joined with "+" (shift, ctrl, alt, super), the key an
// XKB keycode. It grabs the key under every combination of Caps Lock and
// Num Lock, writes "held" and keeps the grab until its standard input
// closes. Exit status 1 when the grab fails.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <xcb/xcb.h>

namespace {

bool modifierMask(std::string_view words, std::uint16_t& mask) {
  constexpr std::pair<std::string_view, std::uint16_t> names[] = {
      {"shift", XCB_MOD_MASK_SHIFT}, {"ctrl", XCB_MOD_MASK_CONTROL}, {"alt", XCB_MOD_MASK_1}, {"super", XCB_MOD_MASK_4}};
  while (!words.empty()) {
    const std::size_t plus = words.find('+');
    const std::string_view word = words.substr(0, plus);
    bool known = false;
    for (const auto& [name, bit] : names) {
      if (word == name) {
        mask |= bit;
        known = true;
      }
    }
    if (!known) return false;
    words = plus == std::string_view::npos ? std::string_view() : words.substr(plus + 1);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::uint16_t mask = 0;
  const int keycode = argc == 3 ? std::atoi(argv[1]) : 0;
  if (keycode < 8 || keycode > 255 || !modifierMask(argv[2], mask)) {
    std::fprintf(stderr, "usage: x11-hold-key KEYCODE MODIFIERS (shift+ctrl+alt+super)\n");
    return 2;
  }
  xcb_connection_t* const connection = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(connection)) {
    std::fprintf(stderr, "x11-hold-key: no X server\n");
    return 1;
  }
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
  constexpr std::uint16_t locks[] = {0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2, XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2};
  for (const std::uint16_t lock : locks) {
    xcb_generic_error_t* const error = xcb_request_check(
        connection, xcb_grab_key_checked(connection, 1, root, mask | lock, static_cast<xcb_keycode_t>(keycode),
                                         XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    if (error != nullptr) {
      std::fprintf(stderr, "x11-hold-key: the grab failed with X error %d\n", error->error_code);
      return 1;
    }
  }
  std::puts("held");
  std::fflush(stdout);
  char byte;
  while (::read(STDIN_FILENO, &byte, 1) > 0) {
  }
  xcb_disconnect(connection);
  return 0;
}
