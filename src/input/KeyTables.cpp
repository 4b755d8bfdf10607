/*
 * Answers the key encoder's lookups from four arrays that are filled at compile time, so a lookup
 * is one indexed read with no search and no set-up. Three arrays are indexed by the key's number
 * and one by a character below 0x80. Entries that no row fills keep a value for none: an empty
 * optional, 0 or -1. The lookup functions at the end turn these into what their callers see.
 */
#include "input/KeyTables.h"

#include <array>
#include <utility>

namespace nimbrel::input::KeyTables {

namespace {

using enum Key;

// The result of a lookup, by key.
template <class Row>
using ByKey = std::array<std::optional<Row>, enum_count<Key>>;

// Spreads a list of rows over an array with a place for every key. The order of the rows does not
// matter, and keys without a row stay empty. A key listed twice would keep its last row, with no
// error from the compiler.
template <class Row, std::size_t N>
constexpr ByKey<Row> byKey(const std::array<std::pair<Key, Row>, N>& rows) {
  ByKey<Row> table{};
  for (const auto& [key, row] : rows) table[std::size_t(key)] = row;
  return table;
}

// The number 1 only fills the first parameter so that the modifiers can be the second:
// shift+arrow_up is CSI 1 ; 2 A, while the plain key is CSI A.
constexpr LegacyKey cursor(char final) { return {LegacyForm::cursor, 1, final}; }
// Here the number names the key: ctrl+delete_ is CSI 3 ; 5 ~, with 5 being 1 + ctrl 4.
constexpr LegacyKey tilde(std::uint8_t number) { return {LegacyForm::tilde, number, '~'}; }
// The number is 0 because the keypad forms send none.
constexpr LegacyKey keypad(char final) { return {LegacyForm::keypad, 0, final}; }

// F3 has a form of its own because CSI 1 ; 2 R also reads as a cursor position report. Plain F3 is
// SS3 R, but shift+F3 is CSI 13 ; 2 ~. The keypad's digits and its navigation keys are separate
// keys, so numpad_7 and numpad_home each have a row.
constexpr auto legacy_keys = byKey(std::to_array<std::pair<Key, LegacyKey>>({
    {arrow_up, cursor('A')},       {arrow_down, cursor('B')},     {arrow_right, cursor('C')},
    {arrow_left, cursor('D')},     {home, cursor('H')},           {end, cursor('F')},
    {numpad_up, cursor('A')},      {numpad_down, cursor('B')},    {numpad_right, cursor('C')},
    {numpad_left, cursor('D')},    {numpad_begin, cursor('E')},   {numpad_home, cursor('H')},
    {numpad_end, cursor('F')},     {insert, tilde(2)},            {delete_, tilde(3)},
    {page_up, tilde(5)},           {page_down, tilde(6)},         {numpad_insert, tilde(2)},
    {numpad_delete, tilde(3)},     {numpad_page_up, tilde(5)},    {numpad_page_down, tilde(6)},
    {f5, tilde(15)},               {f6, tilde(17)},               {f7, tilde(18)},
    {f8, tilde(19)},               {f9, tilde(20)},               {f10, tilde(21)},
    {f11, tilde(23)},              {f12, tilde(24)},              {f1, {LegacyForm::ss3, 1, 'P'}},
    {f2, {LegacyForm::ss3, 1, 'Q'}}, {f4, {LegacyForm::ss3, 1, 'S'}}, {f3, {LegacyForm::ss3_tilde, 13, 'R'}},
    {numpad_0, keypad('p')},       {numpad_1, keypad('q')},       {numpad_2, keypad('r')},
    {numpad_3, keypad('s')},       {numpad_4, keypad('t')},       {numpad_5, keypad('u')},
    {numpad_6, keypad('v')},       {numpad_7, keypad('w')},       {numpad_8, keypad('x')},
    {numpad_9, keypad('y')},       {numpad_add, keypad('k')},     {numpad_decimal, keypad('n')},
    {numpad_divide, keypad('o')},  {numpad_multiply, keypad('j')}, {numpad_subtract, keypad('m')},
    {numpad_enter, {LegacyForm::keypad_enter, 0, 'M'}},
}));

constexpr KittyKey u(std::uint32_t code) { return {code, 'u', false}; }
// As in the legacy table, 1 is a placeholder and the final letter tells the key.
constexpr KittyKey letter(char final) { return {1, final, false}; }
constexpr KittyKey tildeCode(std::uint32_t code) { return {code, '~', false}; }
// Marks the keys that are modifiers themselves. Caps lock and num lock count among them, scroll
// lock does not.
constexpr KittyKey modifierKey(std::uint32_t code) { return {code, 'u', true}; }

// The codes from 57358 up lie in Unicode's private use area, so they cannot be mistaken for a
// character that a key types. Escape, enter, tab and backspace use their ASCII codes.
constexpr auto kitty_keys = byKey(std::to_array<std::pair<Key, KittyKey>>({
    {escape, u(27)},
    {enter, u(13)},
    {tab, u(9)},
    {backspace, u(127)},
    {insert, tildeCode(2)},
    {delete_, tildeCode(3)},
    {arrow_left, letter('D')},
    {arrow_right, letter('C')},
    {arrow_up, letter('A')},
    {arrow_down, letter('B')},
    {page_up, tildeCode(5)},
    {page_down, tildeCode(6)},
    {home, letter('H')},
    {end, letter('F')},
    {caps_lock, modifierKey(57358)},
    {scroll_lock, u(57359)},
    {num_lock, modifierKey(57360)},
    {print_screen, u(57361)},
    {pause, u(57362)},
    {f1, letter('P')},
    {f2, letter('Q')},
    {f3, tildeCode(13)},
    {f4, letter('S')},
    {f5, tildeCode(15)},
    {f6, tildeCode(17)},
    {f7, tildeCode(18)},
    {f8, tildeCode(19)},
    {f9, tildeCode(20)},
    {f10, tildeCode(21)},
    {f11, tildeCode(23)},
    {f12, tildeCode(24)},
    {f13, u(57376)}, {f14, u(57377)}, {f15, u(57378)}, {f16, u(57379)}, {f17, u(57380)},
    {f18, u(57381)}, {f19, u(57382)}, {f20, u(57383)}, {f21, u(57384)}, {f22, u(57385)},
    {f23, u(57386)}, {f24, u(57387)}, {f25, u(57388)},
    {numpad_0, u(57399)}, {numpad_1, u(57400)}, {numpad_2, u(57401)}, {numpad_3, u(57402)},
    {numpad_4, u(57403)}, {numpad_5, u(57404)}, {numpad_6, u(57405)}, {numpad_7, u(57406)},
    {numpad_8, u(57407)}, {numpad_9, u(57408)},
    {numpad_decimal, u(57409)},
    {numpad_divide, u(57410)},
    {numpad_multiply, u(57411)},
    {numpad_subtract, u(57412)},
    {numpad_add, u(57413)},
    {numpad_enter, u(57414)},
    {numpad_equal, u(57415)},
    {numpad_separator, u(57416)},
    {numpad_left, u(57417)},
    {numpad_right, u(57418)},
    {numpad_up, u(57419)},
    {numpad_down, u(57420)},
    {numpad_page_up, u(57421)},
    {numpad_page_down, u(57422)},
    {numpad_home, u(57423)},
    {numpad_end, u(57424)},
    {numpad_insert, u(57425)},
    {numpad_delete, u(57426)},
    {numpad_begin, u(57427)},
    {shift_left, modifierKey(57441)},
    {control_left, modifierKey(57442)},
    {alt_left, modifierKey(57443)},
    {meta_left, modifierKey(57444)},
    {shift_right, modifierKey(57447)},
    {control_right, modifierKey(57448)},
    {alt_right, modifierKey(57449)},
    {meta_right, modifierKey(57450)},
}));

// Starts with 0, meaning no character, for every key. Enter, escape and backspace keep it, while
// tab and space have entries.
constexpr auto us_layout = [] {
  std::array<std::uint32_t, enum_count<Key>> table{};
  const auto range = [&table](Key first, Key last, std::uint32_t codepoint) {
    // Gives consecutive keys consecutive characters: digit_3 is three after digit_0 and gets '0' +
    // 3, which is '3'.
    for (auto key = std::size_t(first); key <= std::size_t(last); ++key) table[key] = codepoint++;
  };
  range(digit_0, digit_9, '0');
  range(key_a, key_z, 'a');
  range(numpad_0, numpad_9, '0');
  for (const auto& [key, codepoint] : std::to_array<std::pair<Key, char>>({
           {backquote, '`'},   {backslash, '\\'},    {bracket_left, '['},   {bracket_right, ']'},
           {comma, ','},       {equal, '='},         {minus, '-'},          {period, '.'},
           {quote, '\''},      {semicolon, ';'},     {slash, '/'},          {space, ' '},
           {tab, '\t'},        {numpad_add, '+'},    {numpad_decimal, '.'}, {numpad_divide, '/'},
           {numpad_equal, '='}, {numpad_multiply, '*'}, {numpad_subtract, '-'},
       })) {
    table[std::size_t(key)] = std::uint32_t(codepoint);
  }
  return table;
}();

// The ranges above rest on this. A key inserted between key_c and key_d would take 'd' and push
// every later letter on by one; the build stops instead.
static_assert(std::size_t(digit_9) - std::size_t(digit_0) == 9 && std::size_t(key_z) - std::size_t(key_a) == 25 &&
              std::size_t(numpad_9) - std::size_t(numpad_0) == 9);

// Ctrl with a character: the C0 control bytes of the characters that have
// one, by character below 0x80.
constexpr auto control_bytes = [] {
  // Signed and wider than a byte, because 0 is a real result (ctrl+space sends NUL) and none needs
  // a value outside 0 to 0x7F.
  std::array<std::int16_t, 0x80> table{};
  table.fill(-1);
  // Letters count from 1, so 'c' gives 3. Only small letters are filled in.
  for (char c = 'a'; c <= 'z'; ++c) table[std::size_t(c)] = std::int16_t(c - 'a' + 1);
  // Tab and carriage return have keys of their own.
  table['i'] = table['m'] = -1;
  // The digits 0, 1 and 9 stand for themselves: ctrl with one of them gives the plain digit.
  for (const auto& [character, byte] : std::to_array<std::pair<char, std::int16_t>>({
           {' ', 0x00}, {'@', 0x00}, {'2', 0x00}, {'3', 0x1B}, {'4', 0x1C}, {'\\', 0x1C}, {'5', 0x1D},
           {']', 0x1D}, {'6', 0x1E}, {'^', 0x1E}, {'~', 0x1E}, {'7', 0x1F}, {'/', 0x1F}, {'_', 0x1F},
           {'8', 0x7F}, {'?', 0x7F}, {'0', '0'}, {'1', '1'}, {'9', '9'},
       })) {
    table[std::size_t(character)] = byte;
  }
  return table;
}();

}  // namespace

// The key is used as an index without a check, here and in the other lookups by key, so it must be
// a declared enumerator.
std::optional<LegacyKey> legacyKey(Key key) noexcept { return legacy_keys[std::size_t(key)]; }

std::optional<KittyKey> kittyKey(Key key) noexcept { return kitty_keys[std::size_t(key)]; }

// Takes any code point. The size test has to come before the table is read: U+00E9 is 233, past
// the 128 entries, and gives none. A capital gives none too, so a caller wanting 1 for ctrl+a must
// pass 'a'.
std::optional<std::uint8_t> controlByte(std::uint32_t character) noexcept {
  if (character >= control_bytes.size() || control_bytes[character] < 0) return std::nullopt;
  // The byte may be 0, as for '2', so callers must test whether there is a result and not whether
  // it is zero.
  return std::uint8_t(control_bytes[character]);
}

std::uint32_t usLayoutCodepoint(Key key) noexcept { return us_layout[std::size_t(key)]; }

}  // namespace nimbrel::input::KeyTables
