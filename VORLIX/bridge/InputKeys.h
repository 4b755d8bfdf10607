#pragma once

// The physical keys the core knows, in the core's order: their raw names,
// the core's values and the XKB keycodes (evdev code + 8) of the keys that
// have one. `allCases` is the list offered to people by name, also the one
// searched by keycode.

#include <nimbrel/nimbrel.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace vorlix::Input {

// `delete_` is "delete".
enum class Key : std::uint8_t {
  backquote, backslash, bracketLeft, bracketRight, comma, digit0, digit1, digit2, digit3, digit4, digit5,
  digit6, digit7, digit8, digit9, equal, intlBackslash, intlRo, intlYen, a, b, c, d, e, f, g, h, i, j, k, l, m,
  n, o, p, q, r, s, t, u, v, w, x, y, z, minus, period, quote, semicolon, slash, altLeft, altRight, backspace,
  capsLock, contextMenu, controlLeft, controlRight, enter, metaLeft, metaRight, shiftLeft, shiftRight, space,
  tab, convert, kanaMode, nonConvert, delete_, end, help, home, insert, pageDown, pageUp, arrowDown, arrowLeft,
  arrowRight, arrowUp, numLock, numpad0, numpad1, numpad2, numpad3, numpad4, numpad5, numpad6, numpad7, numpad8,
  numpad9, numpadAdd, numpadBackspace, numpadClear, numpadClearEntry, numpadComma, numpadDecimal, numpadDivide,
  numpadEnter, numpadEqual, numpadMemoryAdd, numpadMemoryClear, numpadMemoryRecall, numpadMemoryStore,
  numpadMemorySubtract, numpadMultiply, numpadParenLeft, numpadParenRight, numpadSubtract, numpadSeparator,
  numpadUp, numpadDown, numpadRight, numpadLeft, numpadBegin, numpadHome, numpadEnd, numpadInsert, numpadDelete,
  numpadPageUp, numpadPageDown, escape, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16,
  f17, f18, f19, f20, f21, f22, f23, f24, f25, fn, fnLock, printScreen, scrollLock, pause, browserBack,
  browserFavorites, browserForward, browserHome, browserRefresh, browserSearch, browserStop, eject, launchApp1,
  launchApp2, launchMail, mediaPlayPause, mediaSelect, mediaStop, mediaTrackNext, mediaTrackPrevious, power,
  sleep, audioVolumeDown, audioVolumeMute, audioVolumeUp, wakeUp, copy, cut, paste
};

struct NamedKey {
  Key key;
  std::string_view displayName;
};

// The 117 keys with a keycode that are offered by name, in their order.
std::span<const NamedKey> allCases();

std::string_view rawName(Key key);
// Exact, case-sensitive match of a raw name.
std::optional<Key> indexForName(std::string_view raw);
// Position + 1; the core's 0 is an unidentified key.
nimbrel_input_key_e toCore(Key key);
std::optional<std::uint32_t> keyCode(Key key);
// The first key of allCases() with that keycode.
std::optional<Key> keyForKeyCode(std::uint32_t keycode);

}  // namespace vorlix::Input
