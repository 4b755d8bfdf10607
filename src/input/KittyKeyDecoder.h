#pragma once

// For tests: a reader of the kitty keyboard protocol's key sequences, written
// from the protocol's document rather than from the encoder:
//   CSI key-code[:shifted[:base]] ; modifiers[:event-type] ; text u
//   CSI number ; modifiers[:event-type] ~
//   CSI 1 ; modifiers[:event-type] {ABCDEFHPQS}
// with the document's table of functional key codes.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "input/Key.h"

namespace nimbrel::input::testing {

struct KittyKeySequence {
  // The key when the code is one of the functional keys; else unidentified
  // and `code` is the key's Unicode code point.
  Key key = Key::unidentified;
  std::uint32_t code = 0;
  std::uint32_t shifted = 0;
  std::uint32_t base = 0;
  // The modifier bits, the field less one; 0 when absent.
  unsigned modifiers = 0;
  // 1 press (also when absent), 2 repeat, 3 release.
  unsigned event_type = 1;
  bool event_type_given = false;
  std::vector<std::uint32_t> text;
};

namespace kitty_document {

// "Functional key definitions": the keys whose code is no character.
struct Functional {
  Key key;
  std::uint32_t number;
  char final;
};

inline const std::vector<Functional>& functionalKeys() {
  using enum Key;
  static const std::vector<Functional> keys = [] {
    std::vector<Functional> list = {
      {escape, 27, 'u'},        {enter, 13, 'u'},          {tab, 9, 'u'},
      {backspace, 127, 'u'},    {insert, 2, '~'},          {delete_, 3, '~'},
      {arrow_left, 1, 'D'},     {arrow_right, 1, 'C'},     {arrow_up, 1, 'A'},
      {arrow_down, 1, 'B'},     {page_up, 5, '~'},         {page_down, 6, '~'},
      {home, 1, 'H'},           {end, 1, 'F'},             {caps_lock, 57358, 'u'},
      {scroll_lock, 57359, 'u'}, {num_lock, 57360, 'u'},   {print_screen, 57361, 'u'},
      {pause, 57362, 'u'},      {f1, 1, 'P'},              {f2, 1, 'Q'},
      {f3, 13, '~'},            {f4, 1, 'S'},              {f5, 15, '~'},
      {f6, 17, '~'},            {f7, 18, '~'},             {f8, 19, '~'},
      {f9, 20, '~'},            {f10, 21, '~'},            {f11, 23, '~'},
      {f12, 24, '~'},           {f13, 57376, 'u'},         {f25, 57388, 'u'},
      {numpad_0, 57399, 'u'},   {numpad_9, 57408, 'u'},    {numpad_decimal, 57409, 'u'},
      {numpad_divide, 57410, 'u'}, {numpad_multiply, 57411, 'u'}, {numpad_subtract, 57412, 'u'},
      {numpad_add, 57413, 'u'}, {numpad_enter, 57414, 'u'}, {numpad_equal, 57415, 'u'},
      {numpad_separator, 57416, 'u'}, {numpad_left, 57417, 'u'}, {numpad_right, 57418, 'u'},
      {numpad_up, 57419, 'u'},  {numpad_down, 57420, 'u'}, {numpad_page_up, 57421, 'u'},
      {numpad_page_down, 57422, 'u'}, {numpad_home, 57423, 'u'}, {numpad_end, 57424, 'u'},
      {numpad_insert, 57425, 'u'}, {numpad_delete, 57426, 'u'}, {numpad_begin, 57427, 'u'},
      {shift_left, 57441, 'u'}, {control_left, 57442, 'u'}, {alt_left, 57443, 'u'},
      {meta_left, 57444, 'u'},  {shift_right, 57447, 'u'}, {control_right, 57448, 'u'},
      {alt_right, 57449, 'u'},  {meta_right, 57450, 'u'},
    };
    // F13 to F25 and the keypad's digits are numbered in a row.
    for (std::uint32_t i = 1; i < 12; ++i) list.push_back({Key(std::size_t(f13) + i), 57376 + i, 'u'});
    for (std::uint32_t i = 1; i < 9; ++i) list.push_back({Key(std::size_t(numpad_0) + i), 57399 + i, 'u'});
    return list;
  }();
  return keys;
}

}  // namespace kitty_document

namespace detail {

inline std::optional<std::vector<std::vector<std::string>>> fields(std::string_view body) {
  // Fields split at ';', each into sub-fields at ':'.
  std::vector<std::vector<std::string>> out(1, std::vector<std::string>(1));
  for (const char c : body) {
    if (c == ';') {
      out.emplace_back(1);
    } else if (c == ':') {
      out.back().emplace_back();
    } else if (c >= '0' && c <= '9') {
      out.back().back() += c;
    } else {
      return std::nullopt;
    }
  }
  return out;
}

inline std::optional<std::uint32_t> number(const std::string& digits) {
  if (digits.empty() || digits.size() > 7) return std::nullopt;
  return std::uint32_t(std::stoul(digits));
}

}  // namespace detail

// The key sequence `bytes` holds whole; nothing when it is none.
inline std::optional<KittyKeySequence> decodeKitty(std::string_view bytes) {
  if (bytes.size() < 3 || bytes.substr(0, 2) != "\x1b[") return std::nullopt;
  const char final = bytes.back();
  const auto parsed = detail::fields(bytes.substr(2, bytes.size() - 3));
  if (!parsed || parsed->size() > 3) return std::nullopt;
  const auto& f = *parsed;
  KittyKeySequence sequence;

  const bool letter = final != 'u' && final != '~';
  if (letter && f.size() == 1 && f[0].size() == 1 && f[0][0].empty()) {
    sequence.code = 1;  // CSI X: code 1 left out
  } else {
    const auto code = detail::number(f[0][0]);
    if (!code || f[0].size() > 3) return std::nullopt;
    sequence.code = *code;
    if (f[0].size() > 1 && !f[0][1].empty()) sequence.shifted = *detail::number(f[0][1]);
    if (f[0].size() > 2) sequence.base = *detail::number(f[0][2]);
  }
  if (f.size() > 1 && !(f[1].size() == 1 && f[1][0].empty())) {
    const auto modifiers = detail::number(f[1][0]);
    if (!modifiers || *modifiers == 0 || f[1].size() > 2) return std::nullopt;
    sequence.modifiers = *modifiers - 1;
    if (f[1].size() == 2) {
      const auto type = detail::number(f[1][1]);
      if (!type || *type < 1 || *type > 3) return std::nullopt;
      sequence.event_type = *type;
      sequence.event_type_given = true;
    }
  }
  if (f.size() > 2) {
    for (const std::string& codepoint : f[2]) sequence.text.push_back(*detail::number(codepoint));
  }

  for (const auto& functional : kitty_document::functionalKeys()) {
    if (functional.final == final && functional.number == sequence.code) sequence.key = functional.key;
  }
  if (sequence.key == Key::unidentified && (final != 'u' || sequence.code == 0)) return std::nullopt;
  return sequence;
}

}  // namespace nimbrel::input::testing
