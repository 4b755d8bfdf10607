/*
 * Checks the mode table, the packed bit set and the save and restore state against each other. The
 * table tests walk every bit and go from entry to tag and back to the mode. The packed set tests
 * pin exact word values, so reordering the mode list or inserting into it shows up here.
 */
#include "terminal/Modes.h"

#include <gtest/gtest.h>

#include <set>

namespace nimbrel::terminal {
namespace {

TEST(Modes, TableHasEachModeOnceUnderItsTag) {
  ASSERT_EQ(mode_table.size(), 41u);
  std::set<std::uint16_t> tags;
  for (std::size_t bit = 0; bit < mode_table.size(); ++bit) {
    const Mode mode = Mode(bit);
    const ModeEntry& entry = entryOf(mode);
    // insert returns false in second for a tag already present, so two modes sharing both number
    // and kind fail here.
    EXPECT_TRUE(tags.insert(modeTag(mode)).second) << entry.name;
    EXPECT_EQ(modes::modeFromInt(entry.number, entry.kind == ModeKind::ansi), mode) << entry.name;
  }
}

TEST(Modes, LookupTellsAnsiAndDecModesApart) {
  struct Case {
    std::uint16_t number;
    bool ansi;
    std::optional<Mode> mode;
  };
  // Number 4 names a different mode in each kind, 7 and 2048 exist only as DEC modes, and 1001 is
  // in neither.
  const Case cases[] = {
      {4, true, Mode::insert},        {4, false, Mode::slow_scroll},  {12, true, Mode::send_receive_mode},
      {12, false, Mode::cursor_blinking}, {2004, false, Mode::bracketed_paste}, {1001, false, std::nullopt},
      {7, true, std::nullopt},        {0, false, std::nullopt},       {2048, true, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(modes::modeFromInt(c.number, c.ansi), c.mode) << c.number << " " << c.ansi;
  // Bit 15 marks ANSI: 4 | 0x8000 is 0x8004, while DEC 4 stays 4.
  EXPECT_EQ(modeTag(Mode::insert), 0x8004);
  EXPECT_EQ(modeTag(Mode::slow_scroll), 4);
  EXPECT_EQ(entryOf(Mode::column_132).name, "132_column");
}

TEST(ModePacked, EachModeIsItsOwnBit) {
  struct Case {
    Mode mode;
    std::uint32_t low;
    std::uint16_t high;
  };
  // Bits 31 and 32 sit on either side of the word boundary: bit 32 becomes bit 0 of the high word.
  const Case cases[] = {
      {Mode::disable_keyboard, 1u << 0, 0},
      {Mode::insert, 1u << 1, 0},
      {Mode::slow_scroll, 1u << 6, 0},
      {Mode::alt_sends_escape, 1u << 31, 0},
      {Mode::reverse_wrap_extended, 0, 1u << 0},
      {Mode::bracketed_paste, 0, 1u << 4},
      {Mode::in_band_size_reports, 0, 1u << 8},
  };
  for (const Case& c : cases) {
    ModePacked modes;
    modes.set(c.mode, true);
    EXPECT_EQ(modes.lowWord(), c.low) << entryOf(c.mode).name;
    EXPECT_EQ(modes.highWord(), c.high) << entryOf(c.mode).name;
    EXPECT_TRUE(modes.get(c.mode));
    modes.set(c.mode, false);
    // A new ModePacked is all clear, unlike defaults().
    EXPECT_EQ(modes, ModePacked{});
  }
}

TEST(ModePacked, SettingEveryModeLeavesTheUnusedBitsClear) {
  ModePacked modes;
  for (std::size_t bit = 0; bit < mode_table.size(); ++bit) modes.set(Mode(bit), true);
  EXPECT_EQ(modes.lowWord(), 0xFFFFFFFFu);
  // 41 modes less the 32 in the low word leave 9 bits, 0x01FF.
  EXPECT_EQ(modes.highWord(), 0x01FF);
}

// Alt sends an ESC prefix until a program turns that off, as users of
// shells and editors expect of alt-letter keys.
TEST(ModePacked, DefaultsAreWraparoundAutorepeatAVisibleCursorAndTheAltEscapePrefix) {
  const ModePacked defaults = ModePacked::defaults();
  for (std::size_t bit = 0; bit < mode_table.size(); ++bit) {
    const Mode mode = Mode(bit);
    const bool on = mode == Mode::wraparound || mode == Mode::autorepeat || mode == Mode::cursor_visible ||
                    mode == Mode::alt_esc_prefix;
    EXPECT_EQ(defaults.get(mode), on) << entryOf(mode).name;
  }
}

TEST(ModeState, RestoreBringsBackTheSavedValueOfOneMode) {
  modes::ModeState state;
  state.set(Mode::origin, true);
  state.set(Mode::bracketed_paste, true);
  state.save(Mode::origin);
  state.set(Mode::origin, false);
  state.set(Mode::bracketed_paste, false);

  EXPECT_TRUE(state.restore(Mode::origin));
  EXPECT_TRUE(state.get(Mode::origin));
  // Never saved: the value saved at the start.
  EXPECT_FALSE(state.restore(Mode::bracketed_paste));
  // Wraparound is on by default, so this fails if the saved set starts out clear instead of at the
  // defaults.
  EXPECT_TRUE(state.restore(Mode::wraparound));
}

}  // namespace
}  // namespace nimbrel::terminal
