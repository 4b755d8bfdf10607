#pragma once

// The table of control functions: the forms each CSI and ESC sequence comes
// in, an accepted form with the operation it asks for, a refused one with the
// line it logs. The forms of one final byte are tried in order and the first
// that matches decides; then its checks run in order, and the first that
// fails refuses the sequence with its line. A final byte without forms is
// refused as unimplemented.
//
// Included by ControlFunctions.cpp only, which compiles it into the checks.

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "platform/log/ErrorMessages.h"
#include "platform/log/Log.h"
#include "terminal/ControlFunctions.h"

namespace nimbrel::terminal::control {

using Op = ControlOp;

enum class Kind : std::uint8_t { csi, esc };

// An id packs a sequence's final byte (bits 0-6), its kind (bit 7) and up to
// four intermediates (bits 8-31, six bits each, the first lowest). An
// intermediate byte is 0x20 to 0x3F, kept as byte - 0x1F so that no
// intermediate reads 0.
using Id = std::uint32_t;

// The intermediates of a sequence that the parser cannot have collected:
// no form names them.
inline constexpr std::uint32_t unpackable = 0xFFFFFF;

constexpr std::uint32_t packIntermediates(std::string_view intermediates) {
  if (intermediates.size() > 4) return unpackable;
  std::uint32_t packed = 0;
  for (std::size_t i = 0; i < intermediates.size(); ++i) {
    const auto byte = std::uint8_t(intermediates[i]);
    if (byte < 0x20 || byte > 0x3F) return unpackable;
    packed |= std::uint32_t(byte - 0x1F) << (6 * i);
  }
  return packed;
}

// The key of the forms of one kind and final byte.
constexpr std::uint8_t keyOf(Kind kind, std::uint8_t final) {
  return std::uint8_t((final & 0x7F) | (kind == Kind::esc ? 0x80 : 0));
}

constexpr Id idOf(Kind kind, std::string_view intermediates, char final) {
  return packIntermediates(intermediates) << 8 | keyOf(kind, std::uint8_t(final));
}

// How a form matches a sequence's intermediates; the id holds the bytes that
// `exact`, `leader` and `one_of` compare with.
enum class Match : std::uint8_t {
  exact,   // exactly these bytes, none included
  one,     // any single byte
  many,    // two bytes or more
  leader,  // two bytes or more, the first this one
  one_of,  // a single byte of the id's; the call's first argument is its position there
  others,  // anything the forms before left
};

// What a refusal line is followed by.
enum class Arg : std::uint8_t {
  sequence,       // the sequence's text form
  intermediates,  // the intermediate bytes themselves
  number,         // the value the failed check read
  byte,           // the first intermediate as a decimal number
  enum_number,    // the value the failed check read, as an unnamed enumeration value
  byte_list,      // the intermediates as a list of decimal numbers
};

// A line without text is not logged. An error-level line is one of the
// core's error messages and goes out through its routine instead.
struct Line {
  std::string_view text;
  Arg arg = Arg::sequence;
  Level level = Level::warning;
  void (*error_message)(CsiSequence) noexcept = nullptr;
};

// What a test reads: the parameter count, or a parameter (its default when
// the sequence left it out).
enum class Subject : std::uint8_t { unused, count, first, second, refusal };

// Passes for a value in [low, high] that is, when `mask` is not 0, below 32
// with its bit set. A refusal never passes.
struct Test {
  Subject subject = Subject::unused;
  std::uint16_t low = 0;
  std::uint16_t high = 0xFFFF;
  std::uint32_t mask = 0;
};

struct Check {
  Test test;
  Line line;
};

// The per-parameter check of the mode sequences: each parameter must name a
// mode of the set, else it gets the line and is skipped.
enum class ModeSet : std::uint8_t { none, ansi, dec };

// The operation reads every parameter instead of the first `reads`.
inline constexpr std::uint8_t every_param = 0xFF;

struct Form {
  Id id = 0;
  Match match = Match::exact;
  // Only sequences that pass it take the form.
  Test when;
  std::array<Check, 3> checks{};
  ModeSet each_mode = ModeSet::none;
  Line each_mode_line;
  // A form that always refuses has no operation; this one is never read.
  Op op = Op::string_terminator;
  std::uint8_t reads = 0;
  std::array<std::uint16_t, 2> defaults{};
  // Arguments below this count as it.
  std::uint16_t at_least = 0;

  constexpr std::uint8_t key() const { return std::uint8_t(id & 0xFF); }

  // -- Building forms in the table --

  constexpr Form matching(Match how) const {
    Form form = *this;
    form.match = how;
    return form;
  }
  constexpr Form only(Test test) const {
    Form form = *this;
    form.when = test;
    return form;
  }
  constexpr Form check(Test test, Line line) const {
    Form form = *this;
    std::size_t i = 0;
    while (form.checks[i].test.subject != Subject::unused) ++i;
    form.checks[i] = {test, line};
    return form;
  }
  constexpr Form refuse(Line line) const { return check({.subject = Subject::refusal}, line); }
  // Accepted, and dropped without a line: nothing is done for it.
  constexpr Form ignored() const { return refuse({}); }
  constexpr Form eachMode(ModeSet set, Line line) const {
    Form form = *this;
    form.each_mode = set;
    form.each_mode_line = line;
    return form;
  }
  // Carries out `what` with the first `params` parameters, `first` and
  // `second` standing in for those left out.
  constexpr Form does(Op what, std::uint8_t params = 0, std::uint16_t first = 0, std::uint16_t second = 0) const {
    Form form = *this;
    form.op = what;
    form.reads = params;
    form.defaults = {first, second};
    return form;
  }
  constexpr Form atLeast(std::uint16_t value) const {
    Form form = *this;
    form.at_least = value;
    return form;
  }
};

constexpr Form formFor(Id id) {
  Form form;
  form.id = id;
  return form;
}
constexpr Form csi(char final, std::string_view intermediates = "") {
  return formFor(idOf(Kind::csi, intermediates, final));
}
constexpr Form esc(char final, std::string_view intermediates = "") {
  return formFor(idOf(Kind::esc, intermediates, final));
}

constexpr Test count(std::uint16_t low, std::uint16_t high) {
  return {.subject = Subject::count, .low = low, .high = high};
}
constexpr Test countIs(std::uint16_t n) { return count(n, n); }
constexpr Test countAtMost(std::uint16_t n) { return count(0, n); }
constexpr Test countAtLeast(std::uint16_t n) { return count(n, 0xFFFF); }
constexpr Test firstAtMost(std::uint16_t value) { return {.subject = Subject::first, .high = value}; }
constexpr Test firstIs(std::uint16_t value) { return {.subject = Subject::first, .low = value, .high = value}; }
constexpr std::uint32_t maskOf(std::initializer_list<std::uint16_t> values) {
  std::uint32_t mask = 0;
  for (const std::uint16_t value : values) mask |= 1u << value;
  return mask;
}
constexpr Test firstIn(std::initializer_list<std::uint16_t> values) {
  return {.subject = Subject::first, .mask = maskOf(values)};
}
constexpr Test secondIn(std::initializer_list<std::uint16_t> values) {
  return {.subject = Subject::second, .mask = maskOf(values)};
}

constexpr Line sequence(std::string_view text) { return {text, Arg::sequence}; }
constexpr Line intermediates(std::string_view text) { return {text, Arg::intermediates}; }
constexpr Line number(std::string_view text) { return {text, Arg::number}; }

// A sequence that takes a count or a position: no intermediates, at most
// `max` parameters, each 1 when left out; more log `too_many`.
constexpr Form counted(char final, Op op, std::string_view too_many, std::uint8_t max = 1) {
  return csi(final).check(countAtMost(max), sequence(too_many)).does(op, max, 1, 1);
}

// Any intermediates the forms before did not take.
constexpr Form csiOthers(char final, Line line) { return csi(final).matching(Match::others).refuse(line); }
constexpr Form escOthers(char final, Line line) { return esc(final).matching(Match::others).refuse(line); }

inline constexpr std::string_view invalid_erase_display = "invalid erase display command: ";
inline constexpr std::string_view invalid_erase_line = "invalid erase line command: ";
inline constexpr std::string_view invalid_tabulation = "invalid cursor tabulation control: ";
inline constexpr std::string_view invalid_device_status = "invalid device status report command: ";
inline constexpr std::string_view invalid_charset = "invalid charset intermediate: ";

inline constexpr Form forms[] = {
    // Counts and positions. The with-intermediates line names the final byte
    // whose handling a sequence shares.
    counted('@', Op::insert_blanks, "invalid ICH command: ").atLeast(1),
    csiOthers('@', sequence("ignoring unimplemented CSI @: ")),
    counted('A', Op::cursor_up, "invalid cursor up command: "),
    csiOthers('A', intermediates("ignoring unimplemented CSI A with intermediates: ")),
    counted('k', Op::cursor_up, "invalid cursor up command: "),
    csiOthers('k', intermediates("ignoring unimplemented CSI A with intermediates: ")),
    counted('B', Op::cursor_down, "invalid cursor down command: "),
    csiOthers('B', intermediates("ignoring unimplemented CSI B with intermediates: ")),
    counted('C', Op::cursor_right, "invalid cursor right command: "),
    csiOthers('C', intermediates("ignoring unimplemented CSI C with intermediates: ")),
    counted('D', Op::cursor_left, "invalid cursor left command: "),
    csiOthers('D', intermediates("ignoring unimplemented CSI D with intermediates: ")),
    counted('j', Op::cursor_left, "invalid cursor left command: "),
    csiOthers('j', intermediates("ignoring unimplemented CSI D with intermediates: ")),
    counted('E', Op::cursor_next_line, "invalid cursor down command: "),
    csiOthers('E', intermediates("ignoring unimplemented CSI E with intermediates: ")),
    counted('F', Op::cursor_previous_line, "invalid cursor up command: "),
    csiOthers('F', intermediates("ignoring unimplemented CSI F with intermediates: ")),
    counted('G', Op::cursor_column, "invalid HPA command: "),
    csiOthers('G', intermediates("ignoring unimplemented CSI G with intermediates: ")),
    counted('`', Op::cursor_column, "invalid HPA command: "),
    csiOthers('`', intermediates("ignoring unimplemented CSI G with intermediates: ")),
    counted('H', Op::cursor_position, "invalid CUP command: ", 2),
    csiOthers('H', intermediates("ignoring unimplemented CSI H with intermediates: ")),
    counted('f', Op::cursor_position, "invalid CUP command: ", 2),
    csiOthers('f', intermediates("ignoring unimplemented CSI H with intermediates: ")),
    counted('I', Op::horizontal_tab, "invalid horizontal tab command: "),
    csiOthers('I', intermediates("ignoring unimplemented CSI I with intermediates: ")),
    counted('L', Op::insert_lines, "invalid IL command: "),
    csiOthers('L', intermediates("ignoring unimplemented CSI L with intermediates: ")),
    counted('M', Op::delete_lines, "invalid DL command: "),
    csiOthers('M', intermediates("ignoring unimplemented CSI M with intermediates: ")),
    counted('P', Op::delete_chars, "invalid delete characters command: "),
    csiOthers('P', intermediates("ignoring unimplemented CSI P with intermediates: ")),
    counted('S', Op::scroll_up, "invalid scroll up command: "),
    csiOthers('S', intermediates("ignoring unimplemented CSI S with intermediates: ")),
    counted('T', Op::scroll_down, "invalid scroll down command: "),
    csiOthers('T', intermediates("ignoring unimplemented CSI T with intermediates: ")),
    counted('X', Op::erase_chars, "invalid erase characters command: "),
    csiOthers('X', intermediates("ignoring unimplemented CSI X with intermediates: ")),
    counted('Z', Op::horizontal_tab_back, "invalid horizontal tab back command: "),
    csiOthers('Z', intermediates("ignoring unimplemented CSI Z with intermediates: ")),
    counted('a', Op::cursor_column_relative, "invalid HPR command: "),
    csiOthers('a', intermediates("ignoring unimplemented CSI a with intermediates: ")),
    counted('b', Op::repeat_previous, "invalid print repeat command: "),
    csiOthers('b', intermediates("ignoring unimplemented CSI b with intermediates: ")),
    counted('d', Op::cursor_row, "invalid VPA command: "),
    csiOthers('d', intermediates("ignoring unimplemented CSI d with intermediates: ")),
    counted('e', Op::cursor_row_relative, "invalid VPR command: "),
    csiOthers('e', intermediates("ignoring unimplemented CSI e with intermediates: ")),

    // Erasing: "?" keeps protected cells.
    csi('J').check(countAtMost(1), sequence(invalid_erase_display))
        .check(firstIn({0, 1, 2, 3, 22}), sequence(invalid_erase_display))
        .does(Op::erase_display, 1),
    csi('J', "?").check(countAtMost(1), sequence(invalid_erase_display))
        .check(firstIn({0, 1, 2, 3, 22}), sequence(invalid_erase_display))
        .does(Op::selective_erase_display, 1),
    csiOthers('J', sequence(invalid_erase_display)),
    csi('K').check(countAtMost(1), sequence(invalid_erase_line))
        .check(firstAtMost(2), sequence(invalid_erase_line))
        .does(Op::erase_line, 1),
    csi('K', "?").check(countAtMost(1), sequence(invalid_erase_line))
        .check(firstAtMost(2), sequence(invalid_erase_line))
        .does(Op::selective_erase_line, 1),
    csiOthers('K', sequence(invalid_erase_line)),

    // Tab stops.
    csi('W').check(countAtMost(1), sequence(invalid_tabulation))
        .check(firstIn({0, 2, 5}), sequence(invalid_tabulation))
        .does(Op::tab_control, 1),
    csi('W', "?").check(countIs(1), sequence(invalid_tabulation))
        .check(firstIs(5), sequence(invalid_tabulation))
        .does(Op::tab_reset),
    csi('W').matching(Match::one).refuse(sequence(invalid_tabulation)),
    csiOthers('W', intermediates("ignoring unimplemented CSI W with intermediates: ")),
    csi('g').check(countIs(1), sequence("invalid tab clear command: "))
        .check(firstAtMost(255), number("invalid tab clear mode: "))
        .check(firstIn({0, 3}), {"unknown tab clear mode: ", Arg::enum_number})
        .does(Op::tab_clear, 1),
    csiOthers('g', intermediates("ignoring unimplemented CSI g with intermediates: ")),

    // Device attributes; their parameters are not looked at.
    csi('c').does(Op::device_attributes_primary),
    csi('c', ">").does(Op::device_attributes_secondary),
    csi('c', "=").does(Op::device_attributes_tertiary),
    csiOthers('c', sequence("invalid device attributes command: ")),

    // Modes: a parameter that names no mode is skipped, the others still count.
    csi('h').eachMode(ModeSet::ansi, number("unimplemented mode: ")).does(Op::set_ansi_modes, every_param),
    csi('h', "?").eachMode(ModeSet::dec, number("unimplemented mode: ")).does(Op::set_dec_modes, every_param),
    csiOthers('h', sequence("invalid set mode command: ")),
    csi('l').eachMode(ModeSet::ansi, number("unimplemented mode: ")).does(Op::reset_ansi_modes, every_param),
    csi('l', "?").eachMode(ModeSet::dec, number("unimplemented mode: ")).does(Op::reset_dec_modes, every_param),
    csiOthers('l', sequence("invalid set mode command: ")),

    // SGR, and the modify key format.
    csi('m').does(Op::select_graphic_rendition, every_param),
    csi('m', ">").check(countAtMost(2), sequence("invalid setModifyKeyFormat: "))
        .check(firstIn({0, 1, 2, 4}), sequence("invalid setModifyKeyFormat: "))
        .does(Op::modify_key_format, 2),
    csi('m').matching(Match::one).refuse({"unknown CSI m with intermediate: ", Arg::byte}),
    csiOthers('m', intermediates("ignoring unimplemented CSI m with intermediates: ")),

    // Device status reports; ">" resets the modify-other-keys state.
    csi('n').check(countIs(1), sequence(invalid_device_status))
        .check(firstIn({5, 6}), sequence(invalid_device_status))
        .does(Op::device_status, 1),
    csi('n', "?").check(countIs(1), sequence(invalid_device_status))
        .check(firstIs(996), sequence(invalid_device_status))
        .does(Op::device_status_dec, 1),
    csi('n', ">").does(Op::reset_modify_other_keys),
    csi('n', "?").matching(Match::leader).refuse(sequence(invalid_device_status)),
    csi('n').matching(Match::one).refuse({"unknown CSI n with intermediate: ", Arg::byte}),
    csiOthers('n', intermediates("ignoring unimplemented CSI n with intermediates: ")),

    // DECRQM for a DEC private mode.
    csi('p', "?$").check(countIs(1), sequence("invalid DECRQM command: ")).does(Op::request_dec_mode, 1),
    csiOthers('p', intermediates("ignoring unimplemented CSI p with intermediates: ")),

    // Cursor style, protection, XTVERSION.
    csi('q', " ").check(countAtMost(1), sequence("invalid set cursor style command: "))
        .check(firstAtMost(6), number("invalid cursor style value: "))
        .does(Op::cursor_style, 1),
    csi('q', "\"").check(countAtMost(1), sequence("invalid set protected mode command: "))
        .check(firstAtMost(2), sequence("invalid set protected mode command: "))
        .does(Op::cursor_protection, 1),
    csi('q', ">").does(Op::xtversion),
    csiOthers('q', intermediates("ignoring unimplemented CSI q with intermediates: ")),

    // Margins; saving and restoring DEC private modes.
    csi('r').check(countAtMost(2), sequence("invalid DECSTBM command: ")).does(Op::top_bottom_margins, 2),
    csi('r', "?").eachMode(ModeSet::dec, number("unimplemented restore mode: "))
        .does(Op::restore_dec_modes, every_param),
    csi('r').matching(Match::one).refuse(sequence("unknown CSI r with intermediate: ")),
    csiOthers('r', sequence("ignoring unimplemented CSI r with intermediates: ")),
    csi('s').only(countIs(0)).does(Op::save_cursor_or_reset_left_right),
    csi('s').check(countAtMost(2), sequence("invalid DECSLRM command: ")).does(Op::left_right_margins, 2),
    csi('s', ">").check(countAtMost(1), sequence("invalid XTSHIFTESCAPE command: "))
        .check(firstAtMost(1), sequence("invalid XTSHIFTESCAPE command: "))
        .does(Op::mouse_shift_capture, 1),
    csi('s', "?").eachMode(ModeSet::dec, number("unimplemented save mode: ")).does(Op::save_dec_modes, every_param),
    csi('s').matching(Match::one).refuse(sequence("unknown CSI s with intermediate: ")),
    csiOthers('s', sequence("ignoring unimplemented CSI s with intermediates: ")),

    // Window operations: the size and title reports, chosen by the first parameter.
    csi('t').only(firstIs(14)).check(countIs(1), sequence("ignoring CSI 14 t with extra parameters: "))
        .does(Op::report_text_area_pixels),
    csi('t').only(firstIs(16)).check(countIs(1), sequence("ignoring CSI 16 t with extra parameters: "))
        .does(Op::report_cell_size),
    csi('t').only(firstIs(18)).check(countIs(1), sequence("ignoring CSI 18 t with extra parameters: "))
        .does(Op::report_text_area_cells),
    csi('t').only(firstIs(21)).check(countIs(1), sequence("ignoring CSI 21 t with extra parameters: "))
        .does(Op::report_title),
    // Pushing and popping titles: accepted, but no title stack is kept.
    csi('t').only(firstIn({22, 23}))
        .check(count(2, 3), sequence("ignoring CSI 22/23 t with extra parameters: "))
        .check(secondIn({0, 2}), sequence("ignoring CSI 22/23 t with extra parameters: "))
        .ignored(),
    csi('t').check(countAtLeast(1), {{}, Arg::sequence, Level::error, error_log::csiTWithoutParameters})
        .refuse(sequence("ignoring CSI t with unimplemented parameter: ")),
    csiOthers('t', sequence("ignoring unimplemented CSI t with intermediates: ")),

    // Restoring the cursor, and the kitty keyboard flags. A push or pop with
    // no or several parameters pushes 0 or pops once.
    csi('u').does(Op::restore_cursor),
    csi('u', "?").does(Op::kitty_keyboard_query),
    csi('u', ">").only(countIs(1)).check(firstAtMost(31), sequence("invalid pushKittyKeyboard command: "))
        .does(Op::kitty_keyboard_push, 1),
    csi('u', ">").does(Op::kitty_keyboard_push, 0, 0),
    csi('u', "<").only(countIs(1)).does(Op::kitty_keyboard_pop, 1),
    csi('u', "<").does(Op::kitty_keyboard_pop, 0, 1),
    csi('u', "=").check(firstAtMost(31), sequence("invalid setKittyKeyboard command: "))
        .check(secondIn({1, 2, 3}), sequence("invalid setKittyKeyboard command: "))
        .does(Op::kitty_keyboard_set, 2, 0, 1),
    csi('u').matching(Match::one).refuse(sequence("unknown CSI u with intermediate: ")),
    csiOthers('u', sequence("ignoring unimplemented CSI u: ")),

    // DECSASD, the status display.
    csi('}', "$").check(countIs(1), sequence("unimplemented CSI callback: "))
        .check(firstAtMost(1), sequence("unimplemented CSI callback: "))
        .does(Op::status_display, 1),
    csiOthers('}', sequence("unimplemented CSI callback: ")),

    // ESC: charsets designated to G0 to G3.
    esc('0', "()*+").matching(Match::one_of).does(Op::designate_dec_special),
    escOthers('0', {invalid_charset, Arg::byte_list}),
    esc('A', "()*+").matching(Match::one_of).does(Op::designate_british),
    escOthers('A', {invalid_charset, Arg::byte_list}),
    esc('B', "()*+").matching(Match::one_of).does(Op::designate_ascii),
    escOthers('B', {invalid_charset, Arg::byte_list}),

    // ESC sequences that take no intermediates, each with the line for one
    // that has some.
    esc('7').does(Op::save_cursor), escOthers('7', sequence("invalid command: ")),
    esc('8').does(Op::restore_cursor),
    esc('8', "#").does(Op::screen_alignment),
    escOthers('8', sequence("unimplemented ESC action: ")),
    esc('=').does(Op::keypad_application), escOthers('=', sequence("unimplemented setMode: ")),
    esc('>').does(Op::keypad_numeric), escOthers('>', sequence("unimplemented setMode: ")),
    esc('D').does(Op::index), escOthers('D', sequence("invalid index command: ")),
    esc('E').does(Op::next_line), escOthers('E', sequence("invalid next line command: ")),
    esc('H').does(Op::tab_set), escOthers('H', sequence("invalid tab set command: ")),
    esc('M').does(Op::reverse_index), escOthers('M', sequence("invalid reverse index command: ")),
    esc('N').does(Op::single_shift_2), escOthers('N', sequence("invalid single shift 2 command: ")),
    esc('O').does(Op::single_shift_3), escOthers('O', sequence("invalid single shift 3 command: ")),
    esc('V').does(Op::start_protected_area), escOthers('V', sequence("unimplemented ESC callback: ")),
    esc('W').does(Op::end_protected_area), escOthers('W', sequence("unimplemented ESC callback: ")),
    esc('Z').does(Op::device_attributes_primary), escOthers('Z', sequence("unimplemented ESC callback: ")),
    esc('c').does(Op::full_reset), escOthers('c', sequence("invalid full reset command: ")),
    esc('n').does(Op::locking_shift_2), escOthers('n', sequence("invalid locking shift 2 command: ")),
    esc('o').does(Op::locking_shift_3), escOthers('o', sequence("invalid locking shift 3 command: ")),
    esc('~').does(Op::locking_shift_1_right), escOthers('~', sequence("invalid locking shift 1 right command: ")),
    esc('}').does(Op::locking_shift_2_right), escOthers('}', sequence("invalid locking shift 2 right command: ")),
    esc('|').does(Op::locking_shift_3_right), escOthers('|', sequence("invalid locking shift 3 right command: ")),
    // The second byte of a string terminator, with or without intermediates.
    esc('\\').matching(Match::others).does(Op::string_terminator),
};

// A sequence whose final byte has no forms.
inline constexpr Line unimplemented_csi = sequence("unimplemented CSI action: ");
inline constexpr Line unimplemented_esc = sequence("unimplemented ESC action: ");

}  // namespace nimbrel::terminal::control
