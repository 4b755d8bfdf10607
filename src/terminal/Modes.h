#pragma once

// The terminal's modes: every ANSI (SM/RM) and DEC private (DECSET/DECRST)
// mode it knows, one bit each in a packed set, so that a mode test is a bit
// test and a whole set is saved, restored and compared as one value.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace nimbrel::terminal {

// One line per mode, in bit order: enumerator, name as the inspector lists
// it, kind, number, on in a new terminal.
#define NIMBREL_MODES(X)                                                                  \
  X(disable_keyboard, "disable_keyboard", ansi, 2, false)                                 \
  X(insert, "insert", ansi, 4, false)                                                     \
  X(send_receive_mode, "send_receive_mode", ansi, 12, false)                              \
  X(linefeed, "linefeed", ansi, 20, false)                                                \
  X(cursor_keys, "cursor_keys", dec, 1, false)                                            \
  X(column_132, "132_column", dec, 3, false)                                              \
  X(slow_scroll, "slow_scroll", dec, 4, false)                                            \
  X(reverse_colors, "reverse_colors", dec, 5, false)                                      \
  X(origin, "origin", dec, 6, false)                                                      \
  X(wraparound, "wraparound", dec, 7, true)                                               \
  X(autorepeat, "autorepeat", dec, 8, true)                                               \
  X(mouse_event_x10, "mouse_event_x10", dec, 9, false)                                    \
  X(cursor_blinking, "cursor_blinking", dec, 12, false)                                   \
  X(cursor_visible, "cursor_visible", dec, 25, true)                                      \
  X(enable_mode_3, "enable_mode_3", dec, 40, false)                                       \
  X(reverse_wrap, "reverse_wrap", dec, 45, false)                                         \
  X(alt_screen_legacy, "alt_screen_legacy", dec, 47, false)                               \
  X(keypad_keys, "keypad_keys", dec, 66, false)                                           \
  X(backarrow_key_mode, "backarrow_key_mode", dec, 67, false)                             \
  X(enable_left_and_right_margin, "enable_left_and_right_margin", dec, 69, false)         \
  X(mouse_event_normal, "mouse_event_normal", dec, 1000, false)                           \
  X(mouse_event_button, "mouse_event_button", dec, 1002, false)                           \
  X(mouse_event_any, "mouse_event_any", dec, 1003, false)                                 \
  X(focus_event, "focus_event", dec, 1004, false)                                         \
  X(mouse_format_utf8, "mouse_format_utf8", dec, 1005, false)                             \
  X(mouse_format_sgr, "mouse_format_sgr", dec, 1006, false)                               \
  X(mouse_alternate_scroll, "mouse_alternate_scroll", dec, 1007, false)                   \
  X(mouse_format_urxvt, "mouse_format_urxvt", dec, 1015, false)                           \
  X(mouse_format_sgr_pixels, "mouse_format_sgr_pixels", dec, 1016, false)                 \
  X(ignore_keypad_with_numlock, "ignore_keypad_with_numlock", dec, 1035, false)           \
  X(alt_esc_prefix, "alt_esc_prefix", dec, 1036, true)                                    \
  X(alt_sends_escape, "alt_sends_escape", dec, 1039, false)                               \
  X(reverse_wrap_extended, "reverse_wrap_extended", dec, 1045, false)                     \
  X(alt_screen, "alt_screen", dec, 1047, false)                                           \
  X(save_cursor, "save_cursor", dec, 1048, false)                                         \
  X(alt_screen_save_cursor_clear_enter, "alt_screen_save_cursor_clear_enter", dec, 1049, false) \
  X(bracketed_paste, "bracketed_paste", dec, 2004, false)                                 \
  X(synchronized_output, "synchronized_output", dec, 2026, false)                         \
  X(grapheme_cluster, "grapheme_cluster", dec, 2027, false)                               \
  X(report_color_scheme, "report_color_scheme", dec, 2031, false)                         \
  X(in_band_size_reports, "in_band_size_reports", dec, 2048, false)

// A mode, valued as its bit in the packed set.
enum class Mode : std::uint8_t {
#define NIMBREL_MODE_ENUM(name, text, kind, number, on) name,
  NIMBREL_MODES(NIMBREL_MODE_ENUM)
#undef NIMBREL_MODE_ENUM
};

enum class ModeKind : std::uint8_t { ansi, dec };

struct ModeEntry {
  std::string_view name;
  ModeKind kind;
  std::uint16_t number;
  bool default_on;
};

inline constexpr std::array mode_table = {
#define NIMBREL_MODE_ENTRY(name, text, kind, number, on) ModeEntry{text, ModeKind::kind, number, on},
    NIMBREL_MODES(NIMBREL_MODE_ENTRY)
#undef NIMBREL_MODE_ENTRY
};

constexpr const ModeEntry& entryOf(Mode mode) { return mode_table[std::size_t(mode)]; }

// A mode's 16-bit tag: its number, with bit 15 set for an ANSI mode.
constexpr std::uint16_t modeTag(Mode mode) {
  const ModeEntry& entry = entryOf(mode);
  return std::uint16_t(entry.number | (entry.kind == ModeKind::ansi ? 0x8000 : 0));
}

// 41 mode bits: bits 0-31 in one word, 32-47 in another; bits 41-47 stay 0.
class ModePacked {
 public:
  constexpr bool get(Mode mode) const {
    const unsigned bit = unsigned(mode);
    return bit < 32 ? (low_ >> bit & 1) != 0 : (high_ >> (bit - 32) & 1) != 0;
  }

  constexpr void set(Mode mode, bool on) {
    const unsigned bit = unsigned(mode);
    if (bit < 32) {
      low_ = on ? low_ | std::uint32_t{1} << bit : low_ & ~(std::uint32_t{1} << bit);
    } else {
      const auto mask = std::uint16_t(1u << (bit - 32));
      high_ = on ? std::uint16_t(high_ | mask) : std::uint16_t(high_ & ~mask);
    }
  }

  // The modes on in a new terminal.
  static constexpr ModePacked defaults() {
    ModePacked modes;
    for (std::size_t bit = 0; bit < mode_table.size(); ++bit) modes.set(Mode(bit), mode_table[bit].default_on);
    return modes;
  }

  constexpr std::uint32_t lowWord() const { return low_; }
  constexpr std::uint16_t highWord() const { return high_; }

  constexpr bool operator==(const ModePacked&) const = default;

 private:
  std::uint32_t low_ = 0;
  std::uint16_t high_ = 0;
};

namespace modes {

// The mode a number names among the ANSI or the DEC private modes; none for
// a number the table does not know.
std::optional<Mode> modeFromInt(std::uint16_t number, bool ansi);

// The terminal's modes: the current values, the values saved one mode at a
// time (DEC save/restore), and the defaults a reset returns to.
struct ModeState {
  ModePacked values = ModePacked::defaults();
  ModePacked saved = ModePacked::defaults();
  ModePacked defaults = ModePacked::defaults();

  bool get(Mode mode) const { return values.get(mode); }
  void set(Mode mode, bool on) { values.set(mode, on); }

  // Remembers the mode's current value.
  void save(Mode mode) { saved.set(mode, values.get(mode)); }
  // Puts the saved value back and returns it.
  bool restore(Mode mode) {
    const bool on = saved.get(mode);
    values.set(mode, on);
    return on;
  }
};

}  // namespace modes
}  // namespace nimbrel::terminal
