#pragma once

// The CSI and ESC control functions the VT streams know, declared once in a
// table (ControlFunctionTable.h): for each sequence the forms it is accepted
// in, the line a refused form logs in scope "stream", and the operation an
// accepted form asks for. Every stream checks and decodes its sequences here
// and maps each operation to what its own handler does; nothing here knows a
// handler.

#include <array>
#include <cstdint>

#include "terminal/Parser.h"

namespace nimbrel::terminal {

// What an accepted sequence asks for. A handler switches over all of them.
enum class ControlOp : std::uint8_t {
  // CSI; "n" is the count, the parameter or 1 when it is left out.
  insert_blanks,           // @     ICH n, at least 1
  cursor_up,               // A k   CUU n
  cursor_down,             // B     CUD n
  cursor_right,            // C     CUF n
  cursor_left,             // D j   CUB n
  cursor_next_line,        // E     CNL n
  cursor_previous_line,    // F     CPL n
  cursor_column,           // G `   CHA n
  cursor_position,         // H f   CUP row, column
  horizontal_tab,          // I     CHT n
  erase_display,           // J     ED mode
  selective_erase_display, // ? J
  erase_line,              // K     EL mode
  selective_erase_line,    // ? K
  insert_lines,            // L     IL n
  delete_lines,            // M     DL n
  delete_chars,            // P     DCH n
  scroll_up,               // S     SU n
  scroll_down,             // T     SD n
  tab_control,             // W     CTC: 0 set, 2 clear at the cursor, 5 clear all
  tab_reset,               // ? 5 W DECST8C
  erase_chars,             // X     ECH n
  horizontal_tab_back,     // Z     CBT n
  cursor_column_relative,  // a     HPR n
  repeat_previous,         // b     REP n
  device_attributes_primary,    // c, and ESC Z
  device_attributes_secondary,  // > c
  device_attributes_tertiary,   // = c
  cursor_row,              // d     VPA n
  cursor_row_relative,     // e     VPR n
  tab_clear,               // g     TBC: 0 at the cursor, 3 all
  set_ansi_modes,          // h     SM, every parameter
  set_dec_modes,           // ? h   DECSET, every parameter
  reset_ansi_modes,        // l     RM
  reset_dec_modes,         // ? l   DECRST
  select_graphic_rendition,  // m   SGR, every parameter and separator
  modify_key_format,       // > m   resource, value
  device_status,           // n     DSR 5 or 6
  device_status_dec,       // ? n   DSR ?996
  reset_modify_other_keys, // > n
  request_dec_mode,        // ? $ p DECRQM mode
  cursor_style,            // SP q  DECSCUSR style
  cursor_protection,       // " q   DECSCA 0 to 2
  xtversion,               // > q
  top_bottom_margins,      // r     DECSTBM top, bottom
  restore_dec_modes,       // ? r   every parameter
  save_cursor_or_reset_left_right,  // s without parameters
  left_right_margins,      // s     DECSLRM left, right
  mouse_shift_capture,     // > s   XTSHIFTESCAPE 0 or 1
  save_dec_modes,          // ? s   every parameter
  report_text_area_pixels, // 14 t
  report_cell_size,        // 16 t
  report_text_area_cells,  // 18 t
  report_title,            // 21 t
  restore_cursor,          // u, and ESC 8
  kitty_keyboard_query,    // ? u
  kitty_keyboard_push,     // > u   flags
  kitty_keyboard_pop,      // < u   count
  kitty_keyboard_set,      // = u   flags, how
  status_display,          // $ }   DECSASD 0 or 1

  // ESC
  designate_dec_special,   // ( ) * + 0: the slot is the first argument, 0 for G0 to 3 for G3
  designate_british,       // ( ) * + A
  designate_ascii,         // ( ) * + B
  save_cursor,             // 7     DECSC
  screen_alignment,        // # 8   DECALN
  keypad_application,      // =     DECKPAM
  keypad_numeric,          // >     DECKPNM
  index,                   // D     IND
  next_line,               // E     NEL
  tab_set,                 // H     HTS
  reverse_index,           // M     RI
  single_shift_2,          // N     SS2
  single_shift_3,          // O     SS3
  start_protected_area,    // V     SPA
  end_protected_area,      // W     EPA
  full_reset,              // c     RIS
  locking_shift_2,         // n     LS2
  locking_shift_3,         // o     LS3
  locking_shift_1_right,   // ~     LS1R
  locking_shift_2_right,   // }     LS2R
  locking_shift_3_right,   // |     LS3R
  string_terminator,       // \     the end of a string; nothing to do
};

// An accepted sequence, as a handler gets it.
struct ControlCall {
  ControlOp op;
  // The parameters the operation reads, in order; one the sequence left out
  // is its default. The operations that take every parameter (modes, SGR)
  // read them from the sequence instead; a mode parameter that names no mode
  // has had its line already.
  std::array<std::uint16_t, 2> args;
};

// Checks `csi` against the table: true when it is accepted, with `call` set
// to what to carry out; a refused form logs its line and leaves `call` as it
// was. A line is formatted only for a log destination that is on.
[[nodiscard]] bool acceptCsi(const Parser::CsiRecord& csi, ControlCall& call) noexcept;
// The same for an ESC sequence.
[[nodiscard]] bool acceptEsc(const Parser::EscRecord& esc, ControlCall& call) noexcept;

// SGR without intermediates, the most frequent sequence by far. The table
// accepts it whatever its parameters, logging nothing, and hands them all to
// select_graphic_rendition (asserted where the table is compiled), so the
// streams carry it out without asking the table.
constexpr bool isPlainSgr(const Parser::CsiRecord& csi) { return csi.final == 'm' && csi.intermediates.empty(); }

}  // namespace nimbrel::terminal
