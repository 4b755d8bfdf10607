/*
 * Checks the keybinding list in two stages. collectBindings is called directly on parsed sets for
 * its entries and widths; prettyPrint runs on a pseudo-terminal, and the bytes it writes are
 * replayed into a terminal model whose cells are compared with the expected pieces. The expected
 * styles and the actions column are spelled out here, so a change of colour or spacing in the
 * printer has to be made here too. A last test makes reading the size fail and checks that the
 * terminal's settings are as before.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Arena.h"
#include "cli/ListKeybinds.h"
#include "support/PtyTerminal.h"
#include "terminal/TestStream.h"

namespace nimbrel::cli::listKeybinds {
namespace {

using nimbrel::testing::PtyTerminal;
using TerminalStyle = terminal::Style;

// Binding strings parsed into one set, with the entry count and the widest trigger column they
// must give.
struct WidestCase {
  std::vector<std::string_view> bindings;
  std::size_t entries;
  std::uint16_t widest;
};

// A modifier takes 8 columns with its joiner, so the four of them and "f12" make 4 * 8 + 3 = 35.
// In the two-binding sequence case the longer path decides: 9 + 5 + 9 + 5 + 1 = 29. The last case
// is one character of three UTF-8 bytes that fills two columns, which tells display width from
// byte count.
TEST(CollectBindings, MeasuresTheWidestTrigger) {
  const WidestCase cases[] = {
      {{"a=new_tab"}, 1, 1},
      {{"ctrl+shift+x=new_tab", "ctrl+x=new_tab"}, 2, 17},
      {{"super+ctrl+alt+shift+f12=new_tab"}, 1, 35},
      {{"catch_all=new_tab"}, 1, 9},
      {{"ctrl+a>n=new_window"}, 1, 15},  // "ctrl  + a", the arrow and "n"
      {{"ctrl+a>shift+b>c=new_window", "ctrl+a>d=new_tab"}, 2, 9 + 5 + 9 + 5 + 1},
      {{"\xe4\xb8\x80=new_tab"}, 1, 2},
  };
  for (const WidestCase& c : cases) {
    SCOPED_TRACE(c.bindings.front());
    config::Arena arena;
    input::Binding::Set set(arena);
    for (const std::string_view binding : c.bindings) ASSERT_TRUE(set.parseAndPut(binding)) << binding;
    const Collected collected = collectBindings(arena, set, tui::WidthMethod::unicode).value();
    EXPECT_EQ(collected.entries.size(), c.entries);
    EXPECT_EQ(collected.widest, c.widest);
  }
}

// Three strings give two entries: "chain=" adds its action to the binding parsed just before it,
// so it has to follow ctrl+k directly.
TEST(CollectBindings, ASequenceBecomesOneEntryAndAChainKeepsItsActions) {
  config::Arena arena;
  input::Binding::Set set(arena);
  for (const std::string_view binding : {"ctrl+a>n=new_window", "ctrl+k=new_tab", "chain=toggle_fullscreen"}) {
    ASSERT_TRUE(set.parseAndPut(binding)) << binding;
  }
  const Collected collected = collectBindings(arena, set, tui::WidthMethod::unicode).value();
  ASSERT_EQ(collected.entries.size(), 2u);
  const KeybindEntry& sequence = collected.entries[0];
  ASSERT_EQ(sequence.triggers.size(), 2u);
  EXPECT_EQ(sequence.triggers[0], input::Binding::Trigger::parse("ctrl+a").value());
  EXPECT_EQ(sequence.triggers[1], input::Binding::Trigger::parse("n").value());
  EXPECT_EQ(collected.entries[1].actions.size(), 2u);
  // collectBindings does not know table names; prettyPrint sets them afterwards.
  EXPECT_FALSE(sequence.table);
}

// A piece the list prints and how it looks.
struct Piece {
  std::u32string text;
  TerminalStyle style;
};

// A style with just a palette foreground and, on request, bold.
TerminalStyle palette(std::uint8_t index, bool bold = false) {
  TerminalStyle style;
  style.fg_color = TerminalStyle::Color::fromPalette(index);
  style.flags.set(TerminalStyle::Flag::bold, bold);
  return style;
}
TerminalStyle dimmed() {
  TerminalStyle style;
  style.flags.set(TerminalStyle::Flag::faint, true);
  return style;
}

// These styles are copied into `expected_lines` when it is initialised. Namespace-scope variables
// of one source file are initialised in the order they are defined, so the styles have to stay
// above it.
const TerminalStyle plain{};
const TerminalStyle table = palette(8);
const TerminalStyle ctrl = palette(2);
const TerminalStyle alt = palette(3);
const TerminalStyle shift = palette(4);
const TerminalStyle arrow = palette(6, true);
const TerminalStyle parameter = palette(5);

struct Line {
  std::vector<Piece> triggers;
  std::vector<Piece> actions;
};

// The fixture's lines in the order they are listed.
const std::vector<Line> expected_lines = {
    {{{U"ctrl ", ctrl}, {U" + ", plain}, {U"a", plain}, {U"  >  ", arrow}, {U"n", plain}}, {{U"new_window", plain}}},
    {{{U"ctrl ", ctrl}, {U" + ", plain}, {U"shift", shift}, {U" + ", plain}, {U"x", plain}},
     {{U"close_surface", plain}}},
    {{{U"alt  ", alt}, {U" + ", plain}, {U"1", plain}},
     {{U"goto_tab", plain}, {U":", dimmed()}, {U"1", parameter}}},
    {{{U"ctrl ", ctrl}, {U" + ", plain}, {U"k", plain}},
     {{U"new_tab", plain}, {U", ", dimmed()}, {U"toggle_fullscreen", plain}}},
    {{{U"ctrl ", ctrl}, {U" + ", plain}, {U"x", plain}}, {{U"paste_from_clipboard", plain}}},
    {{{U"resize", table}, {U"/", table}, {U"h", plain}},
     {{U"goto_split", plain}, {U":", dimmed()}, {U"left", parameter}}},
};

// 3 + "resize/" + "ctrl  + shift + x".
constexpr std::uint16_t actions_col = 3 + 7 + 17;

// The bindings are given in another order than the listed one, so the sorting is tested too.
// "chain=" must stay right after ctrl+k. A helper that returns a value cannot use the ASSERT
// macros, hence EXPECT_TRUE.
config::Keybinds fixture(config::Arena& arena) {
  config::Keybinds keybinds(arena);
  for (const char* entry : {"alt+1=goto_tab:1", "ctrl+x=paste_from_clipboard", "resize/h=goto_split:left",
                            "ctrl+k=new_tab", "chain=toggle_fullscreen", "ctrl+shift+x=close_surface",
                            "ctrl+a>n=new_window"}) {
    EXPECT_TRUE(keybinds.parseCLI(entry)) << entry;
  }
  return keybinds;
}

// Checks that `pieces` are shown from `col` of `row`, each cell in its
// piece's style; the column after them.
std::uint16_t expectPieces(const terminal::Screen& screen, std::uint32_t row, std::uint16_t col,
                           const std::vector<Piece>& pieces) {
  for (const Piece& piece : pieces) {
    for (const char32_t c : piece.text) {
      const terminal::CellContent cell = terminal::readActive(screen, col, row);
      // A blank cell may hold no text, so it counts as a space here; the style check still applies
      // to it.
      const std::u32string shown = cell.text.empty() ? U" " : cell.text;
      EXPECT_EQ(shown, std::u32string(1, c)) << "row " << row << " col " << col;
      EXPECT_EQ(cell.style, piece.style) << "row " << row << " col " << col;
      // One column per code point, so the expected pieces must be made of single-width characters.
      ++col;
    }
  }
  return col;
}

TEST(ListKeybindsPretty, ShowsEveryPieceInItsColourWithTheActionsAligned) {
  PtyTerminal terminal({24, 80});
  terminal.start([] {
    config::Arena arena;
    const config::Keybinds keybinds = fixture(arena);
    const Result<std::uint8_t> status = prettyPrint(heapAllocator(), keybinds);
    // Adding 100 keeps an error apart from status 0, and the number still tells which error it
    // was.
    return status ? int(*status) : 100 + int(status.error());
  });
  // Switching grapheme clustering off marks the end of the listing; drain then collects what
  // follows it.
  std::string output = terminal.waitFor("\x1b[?2027l");
  output += terminal.drain();
  ASSERT_EQ(terminal.finish(), 0);
  // Grapheme clustering is on while the list is printed.
  EXPECT_LT(output.find("\x1b[?2027h"), output.find("new_window"));
  EXPECT_GT(output.rfind("\x1b[?2027l"), output.rfind("paste_from_clipboard"));

  // The same 80 by 24 as the pseudo-terminal, so that lines wrap and scroll alike in the replay.
  terminal::StreamTerminal replay(80, 24);
  replay.feed(output);
  const terminal::Screen& screen = replay.screen();
  for (std::uint32_t row = 0; row < expected_lines.size(); ++row) {
    SCOPED_TRACE(row);
    const Line& line = expected_lines[row];
    const std::uint16_t end = expectPieces(screen, row, 0, line.triggers);
    // The gap must be untouched cells, not printed spaces: the alt+1 row ends at column 9, so
    // columns 9 to 26 have to be empty.
    for (std::uint16_t col = end; col < actions_col; ++col) {
      EXPECT_TRUE(terminal::readActive(screen, col, row).text.empty()) << "col " << col;
    }
    const std::uint16_t after = expectPieces(screen, row, actions_col, line.actions);
    EXPECT_TRUE(terminal::readActive(screen, after, row).text.empty());
  }
  EXPECT_EQ(terminal::rowText(screen, std::uint32_t(expected_lines.size())), U"");
  // The cursor ends below the list, at the start of a line.
  EXPECT_EQ(screen.cursor.y, expected_lines.size());
  EXPECT_EQ(screen.cursor.x, 0u);
}

// Fails whatever the descriptor, to drive prettyPrint down its error path through `read_size`.
Result<tui::Winsize> unreadableSize(int) noexcept { return fail(Error::IoctlError); }

TEST(ListKeybindsPretty, AnUnreadableSizeListsNothingAndResetsTheTerminal) {
  PtyTerminal terminal({24, 80});
  // Read before the run, to be compared with the settings after it.
  const std::string before = nimbrel::testing::sttySettings(terminal.deviceName());
  terminal.start([] {
    config::Arena arena;
    const config::Keybinds keybinds = fixture(arena);
    const Result<std::uint8_t> status = prettyPrint(heapAllocator(), keybinds, unreadableSize);
    // Success and other errors both become 1, so finish() gives 0 for IoctlError alone.
    return !status && status.error() == Error::IoctlError ? 0 : 1;
  });
  std::string output = terminal.waitFor("\x1b[?2027l");
  output += terminal.drain();
  ASSERT_EQ(terminal.finish(), 0);
  // The sequence is 8 bytes long. Clustering is switched on first even though the size then cannot
  // be read, so it has to be switched off again on this path.
  EXPECT_EQ(output.substr(0, 8), "\x1b[?2027h");
  EXPECT_NE(output.find("\x1b[?25h"), std::string::npos) << "the cursor is shown again";
  EXPECT_EQ(output.find("new_window"), std::string::npos);
  EXPECT_EQ(nimbrel::testing::sttySettings(terminal.deviceName()), before);
}

}  // namespace
}  // namespace nimbrel::cli::listKeybinds
