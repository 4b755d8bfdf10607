#pragma once

// A pane's raw output (text mixed with VT/xterm control sequences) turned
// into plain text lines. A small screen model of its own: only the newest
// `window` rows stay editable, so carriage-return progress bars, line
// erasing and short cursor moves rewrite a line before it is committed; a
// row becomes one UTF-8 line once it leaves that window. Colours, titles,
// hyperlinks and every other sequence are dropped, and a full-screen program
// leaves one marker line instead of its screens.
//
//   TerminalHistoryText text(200);
//   file << text.consume(chunk);   // the rows that left the window
//   file << text.finish();         // the rest, when the pane closes
//
// Memory stays bounded whatever a program writes: a cell keeps at most
// `Limits::marks_per_cell` zero-width characters (later ones are dropped,
// as the terminal's own cells do), and when the rows held would take more
// than `Limits::held_bytes` the oldest rows are committed early (wide rows
// as soon as the cursor has left them); should the cursor's row and those
// below it still hold more, they are committed too and the text goes on at
// the start of a new row, as after a wrap. Output within those bounds is
// converted as if there were none.
//
// A plain value: one thread at a time. The parser's state survives
// `consume` and `finish`, so a sequence split across chunks is understood.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace vorlix {

class TerminalHistoryText {
 public:
  // Columns per row; wider output wraps.
  static constexpr std::int64_t max_columns = 16384;

  struct Cell {
    // 0 marks the empty second cell of a double-width character.
    char32_t base = 0;
    // Zero-width characters attached to this cell.
    std::vector<char32_t> marks;

    bool empty() const { return base == 0 && marks.empty(); }
    friend bool operator==(const Cell&, const Cell&) = default;
  };
  using Row = std::vector<Cell>;

  enum class State { ground, escape, escapeIntermediate, csi, osc, string, stringEscape };

  struct Limits {
    // The terminal's own limit of code points added to one cell.
    std::size_t marks_per_cell = 256;
    // Of rows, cells and marks held: 262,144 cells of 80 columns or more,
    // so only rows far wider than a screen are committed early.
    std::size_t held_bytes = 8 * 1024 * 1024;

    static constexpr Limits unbounded() {
      return {std::numeric_limits<std::size_t>::max(), std::numeric_limits<std::size_t>::max()};
    }
  };

  // With the limits above.
  explicit TerminalHistoryText(std::int64_t window);
  TerminalHistoryText(std::int64_t window, Limits limits);

  // Feeds the chunk through the parser, then commits every row older than
  // the newest `window` ones (and those above the cursor's) and returns
  // their text, each line ending in LF.
  std::string consume(std::string_view bytes);
  // Commits every row (an empty last one of two or more is dropped), leaves
  // one empty row with the cursor at its start and returns the text. A
  // single empty row is left as it is.
  std::string finish();
  // Renders the oldest rows into `out` so that only the newest `keep` stay.
  void emitRows(std::int64_t keep);
  // The text in `out`, which is emptied: its storage is released when it
  // held more than 1 MiB, else kept for the next lines.
  std::string takeOut();

  const std::vector<Row>& rows() const { return rows_; }
  std::int64_t row() const { return row_; }
  std::int64_t col() const { return col_; }
  // What the rows held take: each row, cell and mark at its size.
  std::size_t heldBytes() const { return held_bytes_; }
  // Emitted lines not yet handed out.
  std::string& out() { return out_; }

 private:
  void handle(std::uint8_t byte);
  void ground(std::uint8_t byte);
  void afterEscape(std::uint8_t byte);
  void csiByte(std::uint8_t byte);
  void place(char32_t scalar);
  void placeText(std::string_view ascii);
  void lineFeed();
  void cursorDown(std::int64_t count);
  void dispatchCsi(std::uint8_t final);
  void privateMode(std::uint8_t final);
  void eraseInDisplay(std::int64_t mode);
  void eraseInLine(std::int64_t mode);
  void renderRow(const Row& row);
  // Commits the oldest rows while the rows held take more than the limit.
  void keepWithinBudget();
  // Accounts for cells leaving the rows, or only their marks.
  void release(Row::const_iterator first, Row::const_iterator last);
  void releaseMarks(Row::const_iterator first, Row::const_iterator last);
  void addRow();
  Row& cursorRow() { return rows_[static_cast<std::size_t>(row_)]; }
  std::int64_t lastRow() const { return static_cast<std::int64_t>(rows_.size()) - 1; }

  std::int64_t window_;
  Limits limits_;
  std::size_t held_bytes_ = 0;
  State state_ = State::ground;
  std::vector<Row> rows_;
  std::string out_;
  std::int64_t row_ = 0;
  std::int64_t col_ = 0;
  std::string csi_params_;
  std::uint32_t utf8_value_ = 0;
  std::int64_t utf8_needed_ = 0;
  bool in_alt_screen_ = false;
};

// Columns a scalar takes: 0 for marks, formats and variation selectors, 2
// for wide East Asian ranges and emoji presented as such, else 1.
int terminalHistoryWidth(char32_t scalar);

}  // namespace vorlix
