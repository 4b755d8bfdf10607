/*
 * Turns parser actions into effects on the handler's terminal. dispatchAction sorts an action by
 * its tag; CSI and ESC sequences and C1 controls first pass an accept function that fills a
 * ControlCall, and perform then switches on the call's op, while C0 controls are carried out
 * directly in executeControl. An operation called on the handler can be replaced by a derived
 * type, since H is known at compile time and needs no virtual functions; one called on the
 * terminal or screen is the same for every stream.
 */
#pragma once

// What a VT stream does for each parser action: the C0 controls, and the
// operations of the control function table, whose checks have accepted the
// form of every sequence and which hands over its arguments. Written once for
// every stream: the handler type names the operations, and a handler derived
// from StreamHandler replaces the ones it does differently and inherits the
// rest. Included by the source file that instantiates it for its handler.

#include <algorithm>
#include <optional>

#include "terminal/Screen.h"
#include "terminal/StreamHandler.h"
#include "terminal/StreamWarnings.h"
#include "terminal/TabClear.h"
#include "terminal/sgr/Parser.h"

namespace nimbrel::terminal {
namespace dispatch {

inline void invokeLeft(Screen& screen, CharsetSlot slot) { screen.cursor.charset.gl = slot; }
inline void invokeRight(Screen& screen, CharsetSlot slot) { screen.cursor.charset.gr = slot; }
// Only the slot is recorded here; gl and gr keep their values, so the locking shifts stay in force
// behind it.
inline void singleShift(Screen& screen, CharsetSlot slot) { screen.cursor.charset.single_shift = slot; }

inline void designate(Screen& screen, std::uint16_t slot, Charset charset) {
  auto& charsets = screen.cursor.charset.charsets;
  // The slot comes from a call's argument, so an index outside the array is ignored instead of
  // written past its end.
  if (slot < charsets.size()) charsets[slot] = charset;
}

// Switching protection off clears only the cursor's flag. The screen's protected_mode keeps the
// last kind that was switched on: after a start with iso and an end, protected_ is false and
// protected_mode is still iso.
inline void setProtection(Screen& screen, std::optional<ProtectedMode> mode) {
  screen.cursor.protected_ = mode.has_value();
  if (mode) screen.protected_mode = *mode;
}

// The sum is formed in unsigned and cut before it is narrowed. 65535 + 10 gives 65535 here;
// narrowed without the cut it would wrap to 9 and send the cursor back towards the start.
inline std::uint16_t plusClamped(unsigned a, unsigned b) { return std::uint16_t(std::min(a + b, 65535u)); }

// The cursor's row and column as setCursorPos reads them: from 1, and from
// the margins in origin mode, so that a sequence setting only one coordinate
// keeps the other where it is.
inline std::uint16_t fromOrigin(unsigned position, unsigned margin) {
  // Position and margin count from 0, the result from 1. A cursor on row 7 with the top margin on
  // row 5 gives 3, and with margin 0 it gives 8. A cursor before the margin gives 0, because the
  // unsigned subtraction would otherwise wrap to a huge number.
  return std::uint16_t(position >= margin ? position - margin + 1 : 0);
}
inline grid::Row cursorRow(const Terminal& terminal) {
  const bool origin = terminal.modes.get(Mode::origin);
  return grid::Row(fromOrigin(terminal.screen().cursor.y, origin ? terminal.scrolling_region.top : 0));
}
inline grid::Column cursorColumn(const Terminal& terminal) {
  const bool origin = terminal.modes.get(Mode::origin);
  return grid::Column(fromOrigin(terminal.screen().cursor.x, origin ? terminal.scrolling_region.left : 0));
}

// Each parameter that names a mode of the set, in order; the others have been
// logged by the table's checks.
template <class Apply>
void forEachMode(std::span<const std::uint16_t> params, bool ansi, Apply apply) {
  // A number that names no mode is skipped without ending the loop, so the modes after it still
  // take effect. The lookup needs `ansi` because the two sets number their modes independently.
  for (const std::uint16_t number : params) {
    if (const auto mode = modes::modeFromInt(number, ansi)) apply(*mode);
  }
}

// Carries out an accepted CSI or ESC sequence, with the parameters and
// separators of a CSI sequence.
template <class H>
void perform(H& handler, const ControlCall& call, std::span<const std::uint16_t> params = {},
             Parser::ParamsSeparators separators = {}) noexcept;

}  // namespace dispatch

// A C0 control met in text or inside a sequence, or a C1 control.
template <class H>
void executeControl(H& handler, std::uint8_t byte) noexcept {
  using dispatch::invokeLeft;
  // A C1 control is the one-byte form of an ESC sequence, so it shares perform with those and has
  // no parameters. A byte that acceptC1 refuses has no effect.
  if (byte >= 0x80) {
    if (ControlCall call; acceptC1(byte, call)) dispatch::perform(handler, call);
    return;
  }
  if (!acceptC0(byte)) return;
  Terminal& terminal = handler.terminal;
  Screen& screen = terminal.screen();
  switch (byte) {
    case 0x05:
      return handler.enquiryReply();
    case 0x07:
      return handler.ringBell();
    case 0x08:
      return terminal.cursorLeft(grid::Count(1));
    case 0x09:
      return handler.horizontalTab(1);
    // Line feed, vertical tab and form feed all act as a line feed.
    case 0x0A:
    case 0x0B:
    case 0x0C:
      return handler.linefeed();
    case 0x0D:
      return terminal.carriageReturn();
    // Shift out and shift in choose which slot the left half reads from; the charsets designated
    // in the slots stay as they are.
    case 0x0E:
      return invokeLeft(screen, CharsetSlot::g1);
    case 0x0F:
      return invokeLeft(screen, CharsetSlot::g0);
  }
  // 0x00 to 0x02 do nothing.
}

// Any action of the parser: checked, then carried out.
template <class H>
void dispatchAction(H& handler, const Parser::Action& action) noexcept {
  using Tag = Parser::Action::Tag;
  switch (action.tag) {
    case Tag::print:
      handler.print(action.codepoint);
      return;
    case Tag::execute:
      executeControl(handler, action.byte);
      return;
    case Tag::csi_dispatch:
      // A shortcut for plain SGR that skips the table's check. It has to make the same
      // setAttributes call as the select_graphic_rendition case in perform, or the same sequence
      // would act differently depending on its route.
      if (isPlainSgr(action.csi)) {
        return handler.setAttributes(action.csi.params, SgrIterator::Separators(action.csi.params_sep.mask));
      }
      // The call is read only after acceptCsi has returned true. The raw parameters go along with
      // it because mode lists and SGR take a whole list, which the call's arguments are not used
      // for.
      if (ControlCall call; acceptCsi(action.csi, call)) {
        dispatch::perform(handler, call, action.csi.params, action.csi.params_sep);
      }
      return;
    case Tag::esc_dispatch:
      if (ControlCall call; acceptEsc(action.esc, call)) dispatch::perform(handler, call);
      return;
    case Tag::osc_dispatch:
      // The pointer is dereferenced unchecked, so an action with this tag must carry a command.
      return handler.oscDispatch(*action.osc);
    case Tag::dcs_hook:
      return handler.dcsHook(action.dcs);
    case Tag::dcs_put:
      return handler.dcsPut(action.byte);
    case Tag::dcs_unhook:
      return handler.dcsUnhook();
    case Tag::apc_start:
      return handler.apcStart();
    case Tag::apc_put:
      // The payload arrives one byte per action, each with the allocator of the screen active at
      // that moment.
      return handler.apc.feed(handler.terminal.screen().allocator, action.byte);
    case Tag::apc_end:
      return handler.apcEnd();
  }
}

// Each case returns, so exactly one operation runs per call. The arguments are used without asking
// whether the sequence gave them: any default for a missing parameter must already be in
// call.args, since none is filled in here. `params` is for the operations that work on a list, and
// is empty for ESC sequences and C1 controls.
template <class H>
void dispatch::perform(H& handler, const ControlCall& call, std::span<const std::uint16_t> params,
                       Parser::ParamsSeparators separators) noexcept {
  using Op = ControlOp;
  using DeviceAttributesRequest = StreamHandler::DeviceAttributesRequest;
  using SizeReport = StreamHandler::SizeReport;
  Terminal& terminal = handler.terminal;
  Screen& screen = terminal.screen();
  const std::uint16_t n = call.args[0];
  switch (call.op) {
    case Op::insert_blanks:
      return terminal.insertBlanks(n);
    case Op::cursor_up:
      return terminal.cursorUp(grid::Count(n));
    case Op::cursor_down:
      return terminal.cursorDown(grid::Count(n));
    case Op::cursor_right:
      return terminal.cursorRight(grid::Count(n));
    case Op::cursor_left:
      return terminal.cursorLeft(grid::Count(n));
    case Op::cursor_next_line:
      terminal.cursorDown(grid::Count(n));
      return terminal.carriageReturn();
    case Op::cursor_previous_line:
      terminal.cursorUp(grid::Count(n));
      return terminal.carriageReturn();
    case Op::cursor_column:
      return terminal.setCursorPos(cursorRow(terminal), grid::Column(n));
    case Op::cursor_position:
      return terminal.setCursorPos(grid::Row(call.args[0]), grid::Column(call.args[1]));
    case Op::horizontal_tab:
      return handler.horizontalTab(n);
    case Op::erase_display:
    case Op::selective_erase_display:
      // Clearing the complete screen goes through the handler, so a derived one can replace it;
      // the other kinds go directly to the terminal. In both branches the op alone tells whether
      // protected cells are spared.
      if (EraseDisplay(n) == EraseDisplay::complete) {
        return handler.eraseDisplayComplete(call.op == Op::selective_erase_display);
      }
      return terminal.eraseDisplay(EraseDisplay(n), call.op == Op::selective_erase_display);
    case Op::erase_line:
    case Op::selective_erase_line:
      return terminal.eraseLine(EraseLine(n), call.op == Op::selective_erase_line);
    case Op::insert_lines:
      return terminal.insertLines(n);
    case Op::delete_lines:
      return terminal.deleteLines(n);
    case Op::delete_chars:
      return terminal.deleteChars(n);
    case Op::scroll_up:
      return handler.scrollUp(n);
    case Op::scroll_down:
      return terminal.scrollDown(n);
    case Op::tab_control:
      // 0 sets a stop at the cursor, 2 clears the one there and 5 clears them all; another value
      // changes nothing.
      if (n == 0) return terminal.tabSet();
      if (n == 2) return terminal.tabClearCurrent();
      if (n == 5) return handler.clearAllTabstops();
      return;
    case Op::tab_reset:
      return terminal.tabReset();
    case Op::erase_chars:
      return terminal.eraseChars(n);
    case Op::horizontal_tab_back:
      return handler.horizontalTabBack(n);
    case Op::cursor_column_relative:
      // The column is counted from 1 before the addition: with the cursor at x = 4 and n = 3,
      // outside origin mode, it asks for column 5 + 3 = 8. A large n stays at 65535 instead of
      // wrapping to the left.
      return terminal.setCursorPos(cursorRow(terminal), grid::Column(plusClamped(cursorColumn(terminal).value, n)));
    case Op::repeat_previous:
      return handler.printRepeat(n);
    case Op::device_attributes_primary:
      return handler.deviceAttributes(DeviceAttributesRequest::primary);
    case Op::device_attributes_secondary:
      return handler.deviceAttributes(DeviceAttributesRequest::secondary);
    case Op::device_attributes_tertiary:
      return handler.deviceAttributes(DeviceAttributesRequest::tertiary);
    case Op::cursor_row:
      return terminal.setCursorPos(grid::Row(n), cursorColumn(terminal));
    case Op::cursor_row_relative:
      return terminal.setCursorPos(grid::Row(plusClamped(cursorRow(terminal).value, n)), cursorColumn(terminal));
    case Op::tab_clear:
      if (n == std::uint16_t(TabClear::current)) return terminal.tabClearCurrent();
      if (n == std::uint16_t(TabClear::all)) return handler.clearAllTabstops();
      return;
    case Op::set_ansi_modes:
    case Op::set_dec_modes:
      // The op picks the set in which the numbers are looked up. Modes are applied one at a time
      // in the order given, so with a repeated or interacting mode the later one acts last.
      return forEachMode(params, call.op == Op::set_ansi_modes, [&handler](Mode mode) { handler.setMode(mode); });
    case Op::reset_ansi_modes:
    case Op::reset_dec_modes:
      return forEachMode(params, call.op == Op::reset_ansi_modes, [&handler](Mode mode) { handler.resetMode(mode); });
    case Op::restore_dec_modes:
      // Restoring goes through the handler because the mode's effect has to follow its value.
      // Saving only records the current value, so it goes straight to the terminal's modes.
      return forEachMode(params, false, [&handler](Mode mode) { handler.restoreMode(mode); });
    case Op::save_dec_modes:
      return forEachMode(params, false, [&terminal](Mode mode) { terminal.modes.save(mode); });
    case Op::select_graphic_rendition:
      // The mask tells colons from semicolons, which changes the meaning: 4:3 is a curly
      // underline, while 4;3 is underline and italic.
      return handler.setAttributes(params, SgrIterator::Separators(separators.mask));
    // The flag is assigned on every call, so a form such as "4;1" turns it off instead of leaving
    // it as it was.
    case Op::modify_key_format:
      // Only "4;2" turns modifyOtherKeys 2 on.
      terminal.flags.modify_other_keys_2 = call.args[0] == 4 && call.args[1] == 2;
      return;
    case Op::device_status:
      return handler.deviceStatus(n);
    case Op::device_status_dec:
      // The top bit keeps the two forms apart in one number: a plain 6 arrives as 6, and "?6" as
      // 0x8006.
      return handler.deviceStatus(std::uint16_t(n | StreamHandler::dec_status));
    case Op::reset_modify_other_keys:
      terminal.flags.modify_other_keys_2 = false;
      return;
    case Op::request_dec_mode:
      // A number that names no DEC mode is still handed on, so that the handler can deal with the
      // request under the number the client used.
      if (const auto mode = modes::modeFromInt(n, false)) return handler.requestMode(*mode);
      return handler.requestModeUnknown(n, false);
    case Op::cursor_style:
      return handler.setCursorStyle(n);
    case Op::cursor_protection:
      // Only 1 switches protection on; any other accepted value switches it off.
      return setProtection(screen, n == 1 ? std::optional(ProtectedMode::dec) : std::nullopt);
    case Op::xtversion:
      return handler.xtversionReply();
    case Op::top_bottom_margins:
      return terminal.setTopAndBottomMargin(call.args[0], call.args[1]);
    case Op::save_cursor_or_reset_left_right:
      // Without parameters the same sequence can mean saving the cursor or resetting the left and
      // right margins, and the terminal decides which.
      return terminal.saveCursorOrResetLeftRight();
    case Op::left_right_margins:
      return terminal.setLeftAndRightMargin(call.args[0], call.args[1]);
    case Op::mouse_shift_capture:
      // Any value but 1 sets false_, so the flag always ends up with one of these two values.
      terminal.flags.mouse_shift_capture = n == 1 ? MouseShiftCapture::true_ : MouseShiftCapture::false_;
      return;
    case Op::report_text_area_pixels:
      return handler.sizeReport(SizeReport::text_area_pixels);
    case Op::report_cell_size:
      return handler.sizeReport(SizeReport::cell_size);
    case Op::report_text_area_cells:
      return handler.sizeReport(SizeReport::text_area_cells);
    case Op::report_title:
      return handler.sizeReport(SizeReport::title);
    case Op::restore_cursor:
      return terminal.restoreCursor();
    case Op::kitty_keyboard_query:
      return handler.kittyKeyboardQuery();
    case Op::kitty_keyboard_push:
      // The limit is applied to the 16-bit value, before narrowing: cast first, 256 would become 0
      // and push no flags at all.
      return screen.kitty_keyboard.push(std::uint8_t(std::min<std::uint16_t>(n, KittyKeyboardFlags::max_flags)));
    case Op::kitty_keyboard_pop:
      return screen.kitty_keyboard.pop(n);
    case Op::kitty_keyboard_set:
      // The order is reversed between sequence and call: the flags are the first argument of the
      // sequence and the way to set them is the second.
      return screen.kitty_keyboard.set(KittyKeyboardFlags::SetMode(call.args[1]),
                                       std::uint8_t(std::min<std::uint16_t>(n, KittyKeyboardFlags::max_flags)));
    case Op::status_display:
      terminal.status_display = n == 0 ? Terminal::StatusDisplay::main : Terminal::StatusDisplay::status_line;
      return;
    case Op::designate_dec_special:
      // For the designate operations n is the index of the charset slot to fill, not a count.
      return designate(screen, n, Charset::dec_special);
    case Op::designate_british:
      return designate(screen, n, Charset::british);
    case Op::designate_ascii:
      return designate(screen, n, Charset::ascii);
    case Op::save_cursor:
      return terminal.saveCursor();
    case Op::screen_alignment:
      return handler.decaln();
    case Op::keypad_application:
      // The keypad sequences go through setMode and resetMode like any other mode, so the mode's
      // effect and a derived handler's own version apply to them too.
      return handler.setMode(Mode::keypad_keys);
    case Op::keypad_numeric:
      return handler.resetMode(Mode::keypad_keys);
    case Op::index:
      return handler.index();
    case Op::next_line:
      return handler.nextLine();
    case Op::tab_set:
      return terminal.tabSet();
    case Op::reverse_index:
      return terminal.reverseIndex();
    case Op::single_shift_2:
      return singleShift(screen, CharsetSlot::g2);
    case Op::single_shift_3:
      return singleShift(screen, CharsetSlot::g3);
    case Op::start_protected_area:
      // This start marks the protection as iso, while cursor_protection marks it as dec. The end
      // below is the same for both and leaves the mark in place.
      return setProtection(screen, ProtectedMode::iso);
    case Op::end_protected_area:
      return setProtection(screen, std::nullopt);
    case Op::full_reset:
      return handler.fullReset();
    case Op::locking_shift_2:
      return invokeLeft(screen, CharsetSlot::g2);
    case Op::locking_shift_3:
      return invokeLeft(screen, CharsetSlot::g3);
    case Op::locking_shift_1_right:
      return invokeRight(screen, CharsetSlot::g1);
    case Op::locking_shift_2_right:
      return invokeRight(screen, CharsetSlot::g2);
    case Op::locking_shift_3_right:
      return invokeRight(screen, CharsetSlot::g3);
    case Op::string_terminator:
      // Nothing is left to do: the end of a string reaches the handler through its own action,
      // such as dcs_unhook or apc_end.
      return;
  }
}

}  // namespace nimbrel::terminal
