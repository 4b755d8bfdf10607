// Random byte strings, fed to our terminal through the terminal-only stream
// and to libvterm; after every piece (a control function or a run of text)
// the cells, attributes and cursor of both must agree. The pieces lean on
// what the margins change: origin mode, top/bottom and left/right margins,
// absolute and relative cursor moves, line and character editing, each with
// its parameters left out, 0, small or past the screen.
//
// Where the two differ, the divergences table says why: first where we
// mean to differ, then where libvterm falls short. Each divergence leaves
// the piece out in the state where it diverges, puts libvterm's cursor where
// ours is afterwards, or sends libvterm the bytes that mean to it what ours
// reads. On a difference, the pieces are shrunk to a short byte string that
// shows it.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "terminal/TestLibvterm.h"
#include "terminal/TestStream.h"

namespace nimbrel::terminal {
namespace {

// -- Pieces --

enum class Kind : std::uint8_t {
  text,
  carriage_return,
  linefeed,
  index,
  reverse_index,
  cursor_up,
  cursor_down,
  cursor_right,
  cursor_left,
  next_line,
  previous_line,
  column_absolute_cha,
  column_absolute_hpa,
  column_relative,  // HPR
  row_absolute,     // VPA
  row_relative,     // VPR
  position,
  scroll_up,
  scroll_down,
  insert_lines,
  delete_lines,
  insert_blanks,
  delete_chars,
  erase_chars,
  erase_display,
  erase_line,
  top_bottom_margin,
  left_right_margin,
  mode,
  sgr,
  save_cursor,
  restore_cursor,
  decaln,
};

// What a CSI parameter ranges over.
enum class Range : std::uint8_t { none, rows, cols, selector };

// A piece's bytes: fixed, or a CSI with this final byte and parameters.
struct Operation {
  Kind kind;
  std::string_view bytes;
  std::array<Range, 2> params{};
};

constexpr std::array operations{
    Operation{Kind::text, ""},
    Operation{Kind::carriage_return, "\r"},
    Operation{Kind::linefeed, "\n"},
    Operation{Kind::index, "\x1b" "D"},
    Operation{Kind::reverse_index, "\x1bM"},
    Operation{Kind::cursor_up, "A", {Range::rows}},
    Operation{Kind::cursor_down, "B", {Range::rows}},
    Operation{Kind::cursor_right, "C", {Range::cols}},
    Operation{Kind::cursor_left, "D", {Range::cols}},
    Operation{Kind::next_line, "E", {Range::rows}},
    Operation{Kind::previous_line, "F", {Range::rows}},
    Operation{Kind::column_absolute_cha, "G", {Range::cols}},
    Operation{Kind::column_absolute_hpa, "`", {Range::cols}},
    Operation{Kind::column_relative, "a", {Range::cols}},
    Operation{Kind::row_absolute, "d", {Range::rows}},
    Operation{Kind::row_relative, "e", {Range::rows}},
    Operation{Kind::position, "H", {Range::rows, Range::cols}},
    Operation{Kind::scroll_up, "S", {Range::rows}},
    Operation{Kind::scroll_down, "T", {Range::rows}},
    Operation{Kind::insert_lines, "L", {Range::rows}},
    Operation{Kind::delete_lines, "M", {Range::rows}},
    Operation{Kind::insert_blanks, "@", {Range::cols}},
    Operation{Kind::delete_chars, "P", {Range::cols}},
    Operation{Kind::erase_chars, "X", {Range::cols}},
    Operation{Kind::erase_display, "J", {Range::selector}},
    Operation{Kind::erase_line, "K", {Range::selector}},
    Operation{Kind::top_bottom_margin, "r", {Range::rows, Range::rows}},
    Operation{Kind::left_right_margin, "s", {Range::cols, Range::cols}},
    Operation{Kind::mode, ""},
    Operation{Kind::sgr, ""},
    Operation{Kind::save_cursor, "\x1b" "7"},
    Operation{Kind::restore_cursor, "\x1b" "8"},
    Operation{Kind::decaln, "\x1b#8"},
};

struct Printable {
  std::string_view utf8;
  bool wide = false;
};
constexpr std::array printables{Printable{"a"}, Printable{"Z"}, Printable{"7"},
                                Printable{"#"}, Printable{"é"}, Printable{"中", true}};

struct ModeSwitch {
  Mode mode;
  bool on;
  std::string_view bytes;
};
constexpr std::array mode_switches{
    ModeSwitch{Mode::origin, true, "\x1b[?6h"},
    ModeSwitch{Mode::origin, false, "\x1b[?6l"},
    ModeSwitch{Mode::enable_left_and_right_margin, true, "\x1b[?69h"},
    ModeSwitch{Mode::enable_left_and_right_margin, false, "\x1b[?69l"},
    ModeSwitch{Mode::wraparound, true, "\x1b[?7h"},
    ModeSwitch{Mode::wraparound, false, "\x1b[?7l"},
    ModeSwitch{Mode::insert, true, "\x1b[4h"},
    ModeSwitch{Mode::insert, false, "\x1b[4l"},
};

// SGR parameters whose effect libvterm keeps in its cells.
constexpr std::array sgr_params{"",   "0",  "1",  "22", "3",  "4",  "4:3", "24", "5",  "7",
                                "27", "9",  "31", "44", "96", "103", "39", "49",  "38;5;200",
                                "48;5;17", "38;2;1;2;3", "48;2;250;128;0"};

// A piece and the numbers it was made of: its CSI parameters (none where
// left out), or for text the count and the printable, for a mode or SGR the
// entry of its table.
struct Piece {
  Kind kind;
  std::array<std::optional<std::uint32_t>, 2> params;
  std::string bytes;
};

// Counts and positions: mostly small, sometimes anywhere on the screen or
// just past it.
std::uint32_t randomValue(std::mt19937& rng, std::uint32_t extent) {
  switch (std::uniform_int_distribution<int>(0, 3)(rng)) {
    case 0:
      return std::uniform_int_distribution<std::uint32_t>(0, 3)(rng);
    case 1:
      return std::uniform_int_distribution<std::uint32_t>(0, extent + 2)(rng);
    default:
      return std::uniform_int_distribution<std::uint32_t>(0, 12)(rng);
  }
}

std::uint32_t randomIndex(std::mt19937& rng, std::size_t size) {
  return std::uniform_int_distribution<std::uint32_t>(0, std::uint32_t(size - 1))(rng);
}

struct Size {
  std::uint16_t cols;
  std::uint16_t rows;
};

Piece randomPiece(std::mt19937& rng, Size size) {
  const Operation& operation = operations[randomIndex(rng, operations.size())];
  Piece piece{operation.kind, {}, {}};
  switch (operation.kind) {
    case Kind::text: {
      const std::uint32_t count = 1 + randomValue(rng, 2u * size.cols);
      const std::uint32_t which = randomIndex(rng, printables.size());
      piece.params = {count, which};
      for (std::uint32_t i = 0; i < count; ++i) piece.bytes += printables[which].utf8;
      return piece;
    }
    case Kind::mode:
      piece.params[0] = randomIndex(rng, mode_switches.size());
      piece.bytes = mode_switches[*piece.params[0]].bytes;
      return piece;
    case Kind::sgr:
      piece.params[0] = randomIndex(rng, sgr_params.size());
      piece.bytes = fmt::format("\x1b[{}m", sgr_params[*piece.params[0]]);
      return piece;
    default:
      break;
  }
  if (operation.params[0] == Range::none) {
    piece.bytes = operation.bytes;
    return piece;
  }
  std::string params;
  for (std::size_t i = 0; i < operation.params.size() && operation.params[i] != Range::none; ++i) {
    if (i > 0) params += ';';
    // A parameter is left out a quarter of the time.
    if (std::uniform_int_distribution<int>(0, 3)(rng) == 0) continue;
    switch (operation.params[i]) {
      case Range::none:
        break;
      case Range::rows:
        piece.params[i] = randomValue(rng, size.rows);
        break;
      case Range::cols:
        piece.params[i] = randomValue(rng, size.cols);
        break;
      case Range::selector:
        piece.params[i] = randomIndex(rng, 3);
        break;
    }
    params += std::to_string(*piece.params[i]);
  }
  // "CSI 5;H" is written "CSI 5H".
  if (!params.empty() && params.back() == ';') params.pop_back();
  piece.bytes = fmt::format("\x1b[{}{}", params, operation.bytes);
  return piece;
}

// -- Divergences --

enum class Why : std::uint8_t {
  intended,  // our terminal means to differ here
  libvterm,  // libvterm lacks the behaviour, or gets it wrong
};

enum class Handling : std::uint8_t {
  left_out,          // the piece is not sent in that state
  cursor_realigned,  // afterwards libvterm's cursor is put where ours is
  rewritten,         // libvterm is sent bytes that mean to it what the piece means to ours
};

struct Divergence {
  std::string_view what;
  Why why;
  std::string_view reason;
  Handling handling;
  // Whether the piece diverges, in the state before it.
  bool (*applies)(const Piece&, const Terminal&);
  // For `rewritten`: the bytes libvterm is sent instead.
  std::string (*for_libvterm)(const Piece&, const Terminal&) = nullptr;
};

bool oneOf(const Piece& piece, std::initializer_list<Kind> kinds) {
  return std::ranges::find(kinds, piece.kind) != kinds.end();
}
// A count as the cursor moves read it: absent or 0 is 1.
std::uint32_t countOf(const Piece& piece) { return std::max<std::uint32_t>(piece.params[0].value_or(1), 1); }
bool origin(const Terminal& t) { return t.modes.get(Mode::origin); }
bool leftRightMargins(const Terminal& t) {
  return t.scrolling_region.left != 0 || t.scrolling_region.right != t.cols - 1;
}
bool outsideLeftRight(const Terminal& t) {
  const std::uint16_t x = t.screen().cursor.x;
  return x < t.scrolling_region.left || x > t.scrolling_region.right;
}
bool outsideTopBottom(const Terminal& t) {
  const std::uint16_t y = t.screen().cursor.y;
  return y < t.scrolling_region.top || y > t.scrolling_region.bottom;
}
bool isModeSwitch(const Piece& piece, Mode mode, bool on) {
  if (piece.kind != Kind::mode) return false;
  const ModeSwitch& mode_switch = mode_switches[*piece.params[0]];
  return mode_switch.mode == mode && mode_switch.on == on;
}

// Whether a cursor move of the piece starts inside the margins and would
// cross one, where ours stops.
bool crossesMargin(const Piece& p, const Terminal& t) {
  const Screen::Cursor& c = t.screen().cursor;
  const ScrollingRegion& r = t.scrolling_region;
  const std::uint32_t n = countOf(p);
  if (oneOf(p, {Kind::cursor_up, Kind::previous_line})) return c.y >= r.top && c.y < r.top + n;
  if (oneOf(p, {Kind::cursor_down, Kind::next_line})) return c.y <= r.bottom && c.y + n > r.bottom;
  if (p.kind == Kind::cursor_right) return c.x <= r.right && c.x + n > r.right;
  return false;
}

// Margins whose first does not lie before the second, 0 standing for the
// screen's edge.
bool disorderedMargins(const Piece& p, const Terminal& t) {
  const std::uint32_t size = p.kind == Kind::top_bottom_margin ? t.rows : t.cols;
  const std::uint32_t first = std::max<std::uint32_t>(p.params[0].value_or(1), 1);
  const std::uint32_t second = p.params[1].value_or(0) == 0 ? size : std::min(*p.params[1], size);
  return first >= second;
}

// Whether DECRC would restore a cursor saved in another origin mode, or
// saved in origin mode outside the margins of now.
bool restoresAcrossOrigin(const Terminal& t) {
  const SavedCursor& saved = *t.screen().saved_cursor;
  const ScrollingRegion& r = t.scrolling_region;
  const bool inside = saved.x >= r.left && saved.x <= r.right && saved.y >= r.top && saved.y <= r.bottom;
  return saved.origin != origin(t) || (saved.origin && !inside);
}

const std::array divergences{
    Divergence{"IL and DL put the cursor on the left margin", Why::intended, "libvterm leaves it where it was",
               Handling::cursor_realigned,
               [](const Piece& p, const Terminal& t) {
                 return oneOf(p, {Kind::insert_lines, Kind::delete_lines}) && t.cursorInScrollingRegion();
               }},
    Divergence{"CUU, CUD and CUF (and CNL, CPL) stop at the margins outside origin mode too", Why::intended,
               "libvterm stops at them only in origin mode", Handling::cursor_realigned,
               [](const Piece& p, const Terminal& t) { return !origin(t) && crossesMargin(p, t); }},
    Divergence{"CUB without reverse wrap is not stopped by the left margin, even in origin mode", Why::intended,
               "libvterm stops it there in origin mode, where its cursor cannot be put left of the margin",
               Handling::left_out,
               [](const Piece& p, const Terminal& t) {
                 const std::uint16_t x = t.screen().cursor.x;
                 return p.kind == Kind::cursor_left && origin(t) && x >= t.scrolling_region.left &&
                        x < t.scrolling_region.left + countOf(p);
               }},
    Divergence{"IL, DL, DCH, SU, SD, HPR and VPR with a count of 0 do nothing", Why::intended,
               "libvterm reads 0 as 1", Handling::left_out,
               [](const Piece& p, const Terminal&) {
                 return oneOf(p, {Kind::insert_lines, Kind::delete_lines, Kind::delete_chars, Kind::scroll_up,
                                  Kind::scroll_down, Kind::column_relative, Kind::row_relative}) &&
                        p.params[0] == 0u;
               }},
    Divergence{"CR, CNL and CPL go to the left margin", Why::libvterm, "libvterm goes to the first column",
               Handling::cursor_realigned,
               [](const Piece& p, const Terminal& t) {
                 return oneOf(p, {Kind::carriage_return, Kind::next_line, Kind::previous_line}) &&
                        t.scrolling_region.left != 0 && (origin(t) || t.screen().cursor.x >= t.scrolling_region.left);
               }},
    Divergence{"CHA and HPA in origin mode count from the left margin, as CUP does", Why::libvterm,
               "libvterm counts them from the first column, so it is sent that column", Handling::rewritten,
               [](const Piece& p, const Terminal& t) {
                 return oneOf(p, {Kind::column_absolute_cha, Kind::column_absolute_hpa}) && origin(t) &&
                        t.scrolling_region.left != 0;
               },
               [](const Piece& p, const Terminal& t) {
                 return fmt::format("\x1b[{}G", t.scrolling_region.left + countOf(p));
               }},
    Divergence{"DECSTBM and DECSLRM whose first margin does not lie before the second are ignored", Why::libvterm,
               "libvterm homes the cursor and takes or resets the margins", Handling::left_out,
               [](const Piece& p, const Terminal& t) {
                 return oneOf(p, {Kind::top_bottom_margin, Kind::left_right_margin}) && disorderedMargins(p, t);
               }},
    Divergence{"An explicit 0 for the bottom or right margin is the screen's edge", Why::libvterm,
               "libvterm takes it for a margin before the first", Handling::left_out,
               [](const Piece& p, const Terminal&) {
                 return oneOf(p, {Kind::top_bottom_margin, Kind::left_right_margin}) && p.params[1] == 0u;
               }},
    Divergence{"CSI s without left and right margin mode saves the cursor or does nothing", Why::libvterm,
               "libvterm always reads it as DECSLRM and homes the cursor", Handling::left_out,
               [](const Piece& p, const Terminal& t) {
                 return p.kind == Kind::left_right_margin && !t.modes.get(Mode::enable_left_and_right_margin);
               }},
    Divergence{"Resetting left and right margin mode resets the margins", Why::libvterm,
               "libvterm keeps them for when the mode is set again", Handling::left_out,
               [](const Piece& p, const Terminal& t) {
                 return isModeSwitch(p, Mode::enable_left_and_right_margin, false) && leftRightMargins(t);
               }},
    Divergence{"IND, LF and RI with the cursor outside the left and right margins do not scroll", Why::libvterm,
               "libvterm scrolls the region", Handling::left_out,
               [](const Piece& p, const Terminal& t) {
                 const std::uint16_t y = t.screen().cursor.y;
                 const bool scrolls = (oneOf(p, {Kind::index, Kind::linefeed}) && y == t.scrolling_region.bottom) ||
                                      (p.kind == Kind::reverse_index && y == t.scrolling_region.top);
                 return scrolls && outsideLeftRight(t);
               }},
    Divergence{"With left or right margins, text wraps at the right margin (from beyond it, at the screen's "
               "edge) to the left margin",
               Why::libvterm, "libvterm wraps at the screen's edge to the first column", Handling::left_out,
               [](const Piece& p, const Terminal& t) {
                 const std::uint16_t x = t.screen().cursor.x;
                 const std::uint32_t last = x <= t.scrolling_region.right ? t.scrolling_region.right : t.cols - 1u;
                 return p.kind == Kind::text && leftRightMargins(t) && x + *p.params[0] > last;
               }},
    Divergence{"In insert mode with left or right margins, text shifts the row only within them, and not at "
               "all from outside them",
               Why::libvterm, "libvterm shifts the row to the screen's edge", Handling::left_out,
               [](const Piece& p, const Terminal& t) {
                 return p.kind == Kind::text && t.modes.get(Mode::insert) && leftRightMargins(t);
               }},
    Divergence{"ICH and DCH edit a row above or below the top and bottom margins", Why::libvterm,
               "libvterm leaves such a row as it is", Handling::left_out,
               [](const Piece& p, const Terminal& t) {
                 return oneOf(p, {Kind::insert_blanks, Kind::delete_chars}) && outsideTopBottom(t);
               }},
    Divergence{"ICH, DCH, ECH, EL and ED end a pending wrap", Why::libvterm,
               "libvterm keeps it, and ends it on the CUP that puts its cursor where it is",
               Handling::cursor_realigned,
               [](const Piece& p, const Terminal& t) {
                 return oneOf(p, {Kind::insert_blanks, Kind::delete_chars, Kind::erase_chars, Kind::erase_line,
                                  Kind::erase_display}) &&
                        t.screen().cursor.pending_wrap;
               }},
    Divergence{"IND and LF on the bottom margin or the last row end a pending wrap", Why::libvterm,
               "libvterm keeps it there, and ends it on the CUP that puts its cursor where it is",
               Handling::cursor_realigned,
               [](const Piece& p, const Terminal& t) {
                 const Screen::Cursor& c = t.screen().cursor;
                 return oneOf(p, {Kind::index, Kind::linefeed}) && c.pending_wrap &&
                        (c.y == t.scrolling_region.bottom || c.y == t.rows - 1);
               }},
    Divergence{"RI on the first row, above the top margin, ends a pending wrap", Why::libvterm,
               "libvterm keeps it there, and ends it on the CUP that puts its cursor where it is",
               Handling::cursor_realigned,
               [](const Piece& p, const Terminal& t) {
                 const Screen::Cursor& c = t.screen().cursor;
                 return p.kind == Kind::reverse_index && c.pending_wrap && c.y == 0 && t.scrolling_region.top != 0;
               }},
    Divergence{"A wrap pending when wraparound is switched is taken only while wraparound is on, and printing in "
               "the last column leaves one pending with wraparound off too",
               Why::libvterm,
               "libvterm takes a wrap that was pending before wraparound went off, and leaves none pending with it "
               "off",
               Handling::left_out,
               [](const Piece& p, const Terminal& t) {
                 return p.kind == Kind::mode && mode_switches[*p.params[0]].mode == Mode::wraparound &&
                        t.screen().cursor.pending_wrap;
               }},
    Divergence{"DECRC restores origin mode and the pending wrap, and a position saved in origin mode as it was",
               Why::libvterm,
               "libvterm keeps origin mode and the pending wrap as they are, and moves such a position into the "
               "margins of now",
               Handling::left_out,
               [](const Piece& p, const Terminal& t) {
                 const std::optional<SavedCursor>& saved = t.screen().saved_cursor;
                 return p.kind == Kind::restore_cursor && saved &&
                        (saved->pending_wrap != t.screen().cursor.pending_wrap || restoresAcrossOrigin(t));
               }},
    Divergence{"DECALN resets the margins and origin mode and fills without the pen's attributes", Why::libvterm,
               "libvterm keeps the margins and origin mode, and fills with the pen", Handling::left_out,
               [](const Piece& p, const Terminal& t) {
                 const bool top_bottom = t.scrolling_region.top != 0 || t.scrolling_region.bottom != t.rows - 1;
                 return p.kind == Kind::decaln && (top_bottom || leftRightMargins(t) || origin(t) ||
                                                   t.screen().cursor.style.flags != Style::Flags{});
               }},
    Divergence{"DECALN homes the cursor", Why::libvterm, "libvterm leaves it where it was", Handling::cursor_realigned,
               [](const Piece& p, const Terminal&) { return p.kind == Kind::decaln; }},
    Divergence{"Wide characters", Why::libvterm,
               "libvterm keeps the half of one that an edit or a narrow character leaves, stands on its left half "
               "when it fills the last column, and wraps it without wraparound; the operation-level "
               "differential covers them where the two agree",
               Handling::left_out,
               [](const Piece& p, const Terminal&) { return p.kind == Kind::text && printables[*p.params[1]].wide; }},
};

// -- Running --

// CUP to our cursor, in the terms of libvterm's origin mode.
std::string placeCursor(const Terminal& terminal) {
  const Screen::Cursor& cursor = terminal.screen().cursor;
  const unsigned top = origin(terminal) ? terminal.scrolling_region.top : 0;
  const unsigned left = origin(terminal) ? terminal.scrolling_region.left : 0;
  return fmt::format("\x1b[{};{}H", cursor.y - top + 1, cursor.x - left + 1);
}

struct Difference {
  std::size_t piece = 0;
  std::string text;
};

// The first difference when the pieces are fed to both in turn, each
// handled as the divergences say.
std::optional<Difference> firstDifference(Size size, const std::vector<Piece>& pieces) {
  StreamTerminal ours(size.cols, size.rows);
  Libvterm theirs(size.cols, size.rows);
  // Libvterm restores a black foreground when nothing was saved; we, as
  // xterm, the defaults. Both start with the defaults saved.
  ours.feed("\x1b" "7");
  theirs.write("\x1b" "7");
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const Piece& piece = pieces[i];
    const auto divergence = [&](Handling handling) {
      const auto* found = std::ranges::find_if(divergences, [&](const Divergence& d) {
        return d.handling == handling && d.applies(piece, *ours.terminal);
      });
      return found == divergences.end() ? nullptr : found;
    };
    if (divergence(Handling::left_out)) continue;
    const bool realign = divergence(Handling::cursor_realigned) != nullptr;
    const Divergence* rewrite = divergence(Handling::rewritten);
    theirs.write(rewrite ? rewrite->for_libvterm(piece, *ours.terminal) : piece.bytes);
    ours.feed(piece.bytes);
    if (realign) theirs.write(placeCursor(*ours.terminal));
    std::string difference = screenDifference(ours.screen(), theirs);
    if (!difference.empty()) return Difference{i, std::move(difference)};
  }
  return std::nullopt;
}

// Fewer pieces that still show a difference: runs of them are left out, as
// long as some difference stays, halving the run down to single pieces.
std::vector<Piece> shrink(Size size, std::vector<Piece> pieces) {
  for (std::size_t run = pieces.size() / 2; run > 0; run /= 2) {
    for (std::size_t at = 0; at < pieces.size();) {
      std::vector<Piece> fewer = pieces;
      fewer.erase(fewer.begin() + std::ptrdiff_t(at), fewer.begin() + std::ptrdiff_t(std::min(at + run, fewer.size())));
      if (firstDifference(size, fewer)) {
        pieces = std::move(fewer);
      } else {
        at += run;
      }
    }
  }
  return pieces;
}

// The bytes as printf reads them.
std::string printfForm(const std::vector<Piece>& pieces) {
  std::string text;
  for (const Piece& piece : pieces) {
    for (const char c : piece.bytes) {
      switch (c) {
        case '\x1b':
          text += "\\e";
          break;
        case '\r':
          text += "\\r";
          break;
        case '\n':
          text += "\\n";
          break;
        default:
          text += c;
      }
    }
  }
  return text;
}

// The first difference of a random run, with a short byte string showing it;
// empty when there is none.
std::string randomRun(Size size, std::uint32_t seed, std::size_t length) {
  std::mt19937 rng(seed);
  std::vector<Piece> pieces;
  for (std::size_t i = 0; i < length; ++i) pieces.push_back(randomPiece(rng, size));
  const std::optional<Difference> difference = firstDifference(size, pieces);
  if (!difference) return {};
  pieces.resize(difference->piece + 1);
  const std::vector<Piece> fewest = shrink(size, pieces);
  return fmt::format("{}x{} seed {}, piece {}: {}\nshown by {}: {}", size.cols, size.rows, seed, difference->piece,
                     difference->text, printfForm(fewest), firstDifference(size, fewest)->text);
}

// Many runs on small screens, where comparing is cheap and the margins and
// edges are met often; a few at 1000x60, where a page holds 47 rows and the
// active area spans pages.
struct RandomRuns {
  Size size;
  std::uint32_t seeds;
};
constexpr std::array random_runs{RandomRuns{{13, 7}, 128}, RandomRuns{{80, 24}, 32}, RandomRuns{{1000, 60}, 2}};

TEST(LibvtermDifferential, RandomBytes) {
  for (const RandomRuns& runs : random_runs) {
    for (std::uint32_t seed = 1; seed <= differentialSeeds(runs.seeds); ++seed) {
      EXPECT_EQ(randomRun(runs.size, seed, 300), "");
    }
  }
}

}  // namespace
}  // namespace nimbrel::terminal
