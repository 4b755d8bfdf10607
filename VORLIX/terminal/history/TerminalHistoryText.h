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
// A plain value: one thread at a time. The parser's state survives
// `consume` and `finish`, so a sequence split across chunks is understood.

#include <cstddef>
#include <cstdint>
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

  explicit TerminalHistoryText(std::int64_t window);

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
  Row& cursorRow() { return rows_[static_cast<std::size_t>(row_)]; }
  std::int64_t lastRow() const { return static_cast<std::int64_t>(rows_.size()) - 1; }

  std::int64_t window_;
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
