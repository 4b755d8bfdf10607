#pragma once

// For key encoding tests: events written in one line, the bytes an event
// encodes to, and those bytes made readable.

#include <cstdint>
#include <string>
#include <string_view>

#include "base/TestWriters.h"
#include "input/KeyEncoder.h"

namespace nimbrel::input::testing {

#define ESC "\x1b"
#define CSI "\x1b["
#define SS3 "\x1bO"

inline constexpr std::uint16_t shift = Mods::shift, ctrl = Mods::ctrl, alt = Mods::alt, super = Mods::super;

// A press of `key` with `mods` held, making `text`; `unshifted` defaults to
// the text's one ASCII letter or digit in lower case.
inline KeyEvent press(Key key, std::string_view text = {}, std::uint16_t mods = 0, std::uint32_t unshifted = 0) {
  if (unshifted == 0 && text.size() == 1) {
    const char c = text[0];
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) unshifted = std::uint32_t(c);
    if (c >= 'A' && c <= 'Z') unshifted = std::uint32_t(c - 'A' + 'a');
  }
  return {.text = text, .action = KeyAction::press, .key = key, .unshifted_codepoint = unshifted,
          .mods = {mods}, .consumed_mods = {}, .composing = false};
}

inline KeyEvent with(KeyEvent event, KeyAction action) {
  event.action = action;
  return event;
}

inline KeyEvent consuming(KeyEvent event, std::uint16_t consumed) {
  event.consumed_mods = {consumed};
  return event;
}

inline std::string encoded(const KeyEvent& event, const KeyEncoder::Options& options) {
  StringWriter out;
  if (!KeyEncoder::encode(out, event, options)) return "<write failed>";
  return out.text;
}

// ESC as \e, other control bytes and bytes above 0x7E as \xNN.
inline std::string readable(std::string_view bytes) {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : bytes) {
    const auto byte = std::uint8_t(c);
    if (byte == 0x1B) {
      out += "\\e";
    } else if (byte < 0x20 || byte >= 0x7F) {
      out += "\\x";
      out += hex[byte >> 4];
      out += hex[byte & 15];
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace nimbrel::input::testing
