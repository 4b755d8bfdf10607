/*
 * Turns the raw byte stream of a terminal into plain text lines. consume() feeds bytes one at a
 * time through a small parser whose state outlives the call, so a character or escape sequence cut
 * between two calls is still read whole. Printable characters and cursor commands edit a window of
 * rows that can still change; rows pushed out of it, by line feeds, by the byte budget or at the
 * end of consume(), are rendered into out_ and are final. finish() renders what is left. Edits to
 * cells must keep held_bytes_ equal to the sum of rowBytes() over rows_.
 */
#include "terminal/history/TerminalHistoryText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>
#include <optional>
#include <utility>

#include <unicode/uchar.h>

namespace vorlix {

namespace {

constexpr std::int64_t last_column = TerminalHistoryText::max_columns - 1;
// Bytes past this are dropped, but the sequence is still followed to its final byte, so none of it
// leaks into the text.
constexpr std::size_t max_csi_params = 32;
constexpr std::size_t out_release_size = 1'048'576;
constexpr std::uint8_t esc = 0x1B;
constexpr std::uint8_t bel = 0x07;
constexpr std::string_view full_screen_marker = "[full-screen program]";

// Both ends belong to the range.
struct WideRange {
  char32_t first;
  char32_t last;
};

constexpr std::array<WideRange, 11> wide_ranges = {{
    {0x1100, 0x115F},
    {0x2E80, 0x303E},
    {0x3041, 0x4DBF},
    {0x4E00, 0x9FFF},
    {0xA000, 0xA4CF},
    {0xAC00, 0xD7A3},
    {0xF900, 0xFAFF},
    {0xFE30, 0xFE4F},
    {0xFF00, 0xFF60},
    {0xFFE0, 0xFFE6},
    {0x20000, 0x3FFFD},
}};

// a + b for b >= 0, at most the largest value instead of overflowing.
std::int64_t saturatingAdd(std::int64_t a, std::int64_t b) {
  std::int64_t sum = 0;
  return __builtin_add_overflow(a, b, &sum) ? std::numeric_limits<std::int64_t>::max() : sum;
}

// A field of a control sequence: a base-10 integer with an optional sign;
// nothing when it is empty, not a number or too large to be one.
std::optional<std::int64_t> parameterValue(std::string_view field) {
  // from_chars accepts a minus sign but no plus, so the plus is taken off here, and "+-5" is
  // refused rather than read as -5.
  const bool plus = !field.empty() && field.front() == '+';
  if (plus) field.remove_prefix(1);
  if (field.empty() || (plus && field.front() == '-')) return std::nullopt;
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
  // The whole field must be a number: "12x" gives nothing, not 12.
  if (error != std::errc() || end != field.data() + field.size()) return std::nullopt;
  return value;
}

// The fields of a sequence's parameters, without "=", ">" and "?", split at
// ";" with empty fields kept.
std::vector<std::optional<std::int64_t>> parameters(std::string_view bytes) {
  std::string kept;
  for (const char byte : bytes) {
    if (byte != '=' && byte != '>' && byte != '?') kept.push_back(byte);
  }
  // "12;;3" gives 12, nothing, 3. Empty parameters still give one empty field, so callers may use
  // front() unchecked.
  std::vector<std::optional<std::int64_t>> fields;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = kept.find(';', start);
    fields.push_back(parameterValue(std::string_view(kept).substr(start, end - start)));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return fields;
}

// Expects a valid scalar. For U+00E9 the two-byte branch gives 0xC0 | 3 = 0xC3 and 0x80 | 0x29 =
// 0xA9.
void appendUtf8(std::string& out, char32_t scalar) {
  if (scalar < 0x80) {
    out.push_back(static_cast<char>(scalar));
  } else if (scalar < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (scalar >> 6)));
    out.push_back(static_cast<char>(0x80 | (scalar & 0x3F)));
  } else if (scalar < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (scalar >> 12)));
    out.push_back(static_cast<char>(0x80 | ((scalar >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (scalar & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (scalar >> 18)));
    out.push_back(static_cast<char>(0x80 | ((scalar >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((scalar >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (scalar & 0x3F)));
  }
}

TerminalHistoryText::Cell spaceCell() { return {U' ', {}}; }

std::size_t marksBytes(const TerminalHistoryText::Cell& cell) { return cell.marks.size() * sizeof(char32_t); }

// Counts elements in use, not vector capacity. The adjustments to held_bytes_ elsewhere follow
// this same formula, so a change here must be made there too.
std::size_t rowBytes(const TerminalHistoryText::Row& row) {
  std::size_t bytes = sizeof(TerminalHistoryText::Row) + row.size() * sizeof(TerminalHistoryText::Cell);
  for (const TerminalHistoryText::Cell& cell : row) bytes += marksBytes(cell);
  return bytes;
}

}  // namespace

int terminalHistoryWidth(char32_t scalar) {
  // Skips the ICU lookup for the most common text. It also gives the soft hyphen, U+00AD, width 1
  // although it is a format character.
  if (scalar < 0x300) return 1;
  const auto code = static_cast<UChar32>(scalar);
  // Tested before the wide ranges because some of those contain combining marks: U+302A lies in
  // the second range but must get width 0.
  switch (u_charType(code)) {
    case U_NON_SPACING_MARK:
    case U_ENCLOSING_MARK:
    case U_FORMAT_CHAR:
      return 0;
    default:
      break;
  }
  if ((scalar >= 0xFE00 && scalar <= 0xFE0F) || (scalar >= 0xE0100 && scalar <= 0xE01EF)) return 0;
  for (const WideRange& range : wide_ranges) {
    if (scalar >= range.first && scalar <= range.last) return 2;
  }
  return u_hasBinaryProperty(code, UCHAR_EMOJI_PRESENTATION) ? 2 : 1;
}

TerminalHistoryText::TerminalHistoryText(std::int64_t window) : TerminalHistoryText(window, Limits{}) {}

// There is always at least one row, and its own size is counted from the start.
TerminalHistoryText::TerminalHistoryText(std::int64_t window, Limits limits)
    : window_(window), limits_(limits), held_bytes_(sizeof(Row)), rows_(1) {}

std::string TerminalHistoryText::consume(std::string_view bytes) {
  for (const char byte : bytes) handle(static_cast<std::uint8_t>(byte));
  // Keeps the window, or more if the cursor is higher up, so the cursor's row is never emitted
  // here. With a window of 100 and 150 rows, a cursor on row 149 lets 50 go, but one on row 20
  // lets only 20 go.
  emitRows(std::max(window_, static_cast<std::int64_t>(rows_.size()) - row_));
  return takeOut();
}

std::string TerminalHistoryText::finish() {
  if (rows_.size() == 1 && rows_.front().empty()) return takeOut();
  // The empty row opened by the last line feed is not a line of its own: "a\n" must give "a\n",
  // without a blank line after it.
  if (rows_.size() >= 2 && rows_.back().empty()) rows_.pop_back();
  for (const Row& each : rows_) renderRow(each);
  rows_.assign(1, Row());
  held_bytes_ = sizeof(Row);
  row_ = 0;
  col_ = 0;
  return takeOut();
}

void TerminalHistoryText::emitRows(std::int64_t keep) {
  const auto count = static_cast<std::int64_t>(rows_.size());
  if (count <= keep) return;
  const std::int64_t removed = count - keep;
  for (std::int64_t index = 0; index < removed; ++index) {
    const Row& each = rows_[static_cast<std::size_t>(index)];
    renderRow(each);
    held_bytes_ -= rowBytes(each);
  }
  rows_.erase(rows_.begin(), rows_.begin() + removed);
  if (rows_.empty()) addRow();
  // The cursor stays on the same row, which now has a smaller index. If that row was emitted, the
  // cursor lands on the first one left.
  row_ = std::max<std::int64_t>(0, row_ - removed);
  if (keep == 0) col_ = 0;
}

std::string TerminalHistoryText::takeOut() {
  // Every scalar placed was a valid one, so the lines are valid UTF-8.
  if (out_.size() > out_release_size) return std::exchange(out_, std::string());
  // Copying lets out_ keep its capacity for the next call; above the threshold it is moved out
  // instead, so one burst does not hold that memory for good.
  std::string text = out_;
  out_.clear();
  return text;
}

void TerminalHistoryText::handle(std::uint8_t byte) {
  switch (state_) {
    case State::ground:
      ground(byte);
      return;
    case State::escape:
      afterEscape(byte);
      return;
    case State::escapeIntermediate:
      // The byte that ends the sequence is swallowed with it: in ESC ( B the B must not appear as
      // text.
      if (byte < 0x20 || byte > 0x2F) state_ = State::ground;
      return;
    case State::csi:
      csiByte(byte);
      return;
    case State::osc:
      if (byte == esc) state_ = State::stringEscape;
      if (byte == bel) state_ = State::ground;
      return;
    case State::string:
      if (byte == esc) state_ = State::stringEscape;
      return;
    case State::stringEscape:
      if (byte == '\\') {
        state_ = State::ground;
      } else {
        // An ESC without a backslash after it abandons the string and starts a new sequence, so
        // this byte is read as the one following ESC.
        state_ = State::escape;
        afterEscape(byte);
      }
      return;
  }
}

void TerminalHistoryText::afterEscape(std::uint8_t byte) {
  // Ground is the default outcome; the cases that open a longer sequence override it.
  state_ = State::ground;
  switch (byte) {
    case 'P':
    case 'X':
    case '^':
    case '_':
      state_ = State::string;
      return;
    case '[':
      state_ = State::csi;
      csi_params_.clear();
      return;
    case ']':
      state_ = State::osc;
      return;
    case 'c':
      in_alt_screen_ = false;
      return;
    case 'M':
      if (!in_alt_screen_) row_ = std::max<std::int64_t>(0, row_ - 1);
      return;
    case 'E':
      if (!in_alt_screen_) lineFeed();
      return;
    default:
      if (byte >= 0x20 && byte <= 0x2F) state_ = State::escapeIntermediate;
      return;
  }
}

void TerminalHistoryText::csiByte(std::uint8_t byte) {
  if (byte >= 0x40 && byte <= 0x7E) {
    state_ = State::ground;
    // Private modes are handled in the alternate screen too, because the sequence that leaves it
    // is one of them. Other sequences are ignored there.
    if (!csi_params_.empty() && csi_params_.front() == '?') {
      privateMode(byte);
    } else if (!in_alt_screen_) {
      dispatchCsi(byte);
    }
  } else if (byte == esc) {
    state_ = State::escape;
  } else if (csi_params_.size() < max_csi_params) {
    csi_params_.push_back(static_cast<char>(byte));
  }
}

void TerminalHistoryText::ground(std::uint8_t byte) {
  if (byte == esc) {
    utf8_needed_ = 0;
    state_ = State::escape;
    return;
  }
  // A full-screen program's drawing is not history. Just ESC gets past this point, so that the
  // switch back is noticed.
  if (in_alt_screen_) return;
  if (utf8_needed_ > 0) {
    if (byte >= 0x80 && byte <= 0xBF) {
      // For C3 A9 the lead byte leaves 3, and 3 * 64 + 0x29 = 0xE9. A result that is no scalar is
      // dropped: F4 90 80 80 would give 0x110000.
      utf8_value_ = utf8_value_ * 64 + (byte & 0x3F);
      if (--utf8_needed_ == 0) {
        const char32_t scalar = utf8_value_;
        const bool surrogate = scalar >= 0xD800 && scalar <= 0xDFFF;
        if (scalar >= 0x80 && scalar <= 0x10FFFF && !surrogate) place(scalar);
      }
      return;
    }
    // The unfinished character is dropped, but the byte that broke it off is still handled below
    // as a fresh one.
    utf8_needed_ = 0;
  }
  switch (byte) {
    case 0x08:
      col_ = std::max<std::int64_t>(0, col_ - 1);
      return;
    case 0x09:
      // Moves to the next multiple of 8, from column 10 to 16, and stops at the last column. No
      // cells are written; place() fills the gap if text follows.
      col_ = std::min<std::int64_t>(col_ / 8 * 8, max_columns - 9) + 8;
      return;
    case 0x0A:
    case 0x0B:
    case 0x0C:
      lineFeed();
      return;
    case 0x0D:
      col_ = 0;
      return;
    default:
      break;
  }
  if (byte >= 0x20 && byte <= 0x7E) {
    place(byte);
  } else if (byte >= 0xC2 && byte <= 0xDF) {
    utf8_value_ = byte & 0x1F;
    utf8_needed_ = 1;
  } else if (byte >= 0xE0 && byte <= 0xEF) {
    utf8_value_ = byte & 0x0F;
    utf8_needed_ = 2;
  } else if (byte >= 0xF0 && byte <= 0xF4) {
    utf8_value_ = byte & 0x07;
    utf8_needed_ = 3;
  }
}

void TerminalHistoryText::place(char32_t scalar) {
  const int width = terminalHistoryWidth(scalar);
  if (width == 0) {
    Row& cells = cursorRow();
    // A mark joins the cell left of the cursor, or the first cell when the cursor is at column 0.
    // If the row has no cell there, the mark is dropped.
    const std::int64_t k = std::max<std::int64_t>(col_, 1);
    if (static_cast<std::int64_t>(cells.size()) < k) return;
    std::size_t target = static_cast<std::size_t>(k - 1);
    // After a wide character the cell to the left is its placeholder, so the mark goes one
    // further, to the character itself.
    if (col_ > 1 && cells[target].empty()) --target;
    std::vector<char32_t>& marks = cells[target].marks;
    if (marks.size() >= limits_.marks_per_cell) return;
    marks.push_back(scalar);
    held_bytes_ += sizeof(char32_t);
    keepWithinBudget();
    return;
  }
  // A wide character that does not fit wraps whole. This must come before the row reference is
  // taken, since lineFeed() can add and erase rows.
  if (col_ + width > max_columns) lineFeed();
  Row& cells = cursorRow();
  const auto column = static_cast<std::size_t>(col_);
  // The cursor may stand past the end of the row: with 2 cells and the cursor at column 5, three
  // spaces are added first.
  if (cells.size() < column) {
    held_bytes_ += (column - cells.size()) * sizeof(Cell);
    cells.resize(column, spaceCell());
  }
  const auto put = [this, &cells](std::size_t at, char32_t base) {
    if (at < cells.size()) {
      held_bytes_ -= marksBytes(cells[at]);
      cells[at] = Cell{base, {}};
    } else {
      cells.push_back(Cell{base, {}});
      held_bytes_ += sizeof(Cell);
    }
  };
  put(column, scalar);
  // Base 0 marks the second half of a wide character, so that cells and columns stay one to one;
  // renderRow() leaves it out.
  if (width == 2) put(column + 1, 0);
  col_ += width;
  keepWithinBudget();
}

// Can erase rows and move the cursor, so no reference into rows_ may be used after calling it.
void TerminalHistoryText::keepWithinBudget() {
  if (held_bytes_ <= limits_.held_bytes) return;
  // Rows above the cursor first, oldest first: the window would commit them
  // in that order later.
  std::size_t bytes = held_bytes_;
  std::int64_t above = 0;
  while (above < row_ && bytes > limits_.held_bytes) bytes -= rowBytes(rows_[static_cast<std::size_t>(above++)]);
  if (above > 0) emitRows(static_cast<std::int64_t>(rows_.size()) - above);
  // The cursor's row and those below it still hold too much: they go too,
  // and the text goes on at the start of a new row, as after a wrap.
  if (held_bytes_ > limits_.held_bytes) emitRows(0);
}

// For cells about to be erased. It must run before the erase, because it reads their marks.
void TerminalHistoryText::release(Row::const_iterator first, Row::const_iterator last) {
  held_bytes_ -= static_cast<std::size_t>(last - first) * sizeof(Cell);
  releaseMarks(first, last);
}

// For cells that are overwritten but stay in the row: their marks go, their own size remains
// counted.
void TerminalHistoryText::releaseMarks(Row::const_iterator first, Row::const_iterator last) {
  for (; first != last; ++first) held_bytes_ -= marksBytes(*first);
}

void TerminalHistoryText::addRow() {
  rows_.emplace_back();
  held_bytes_ += sizeof(Row);
}

void TerminalHistoryText::placeText(std::string_view ascii) {
  for (const char character : ascii) place(static_cast<char32_t>(character));
}

// Also returns to column 0, so a bare LF starts the next line at its left edge. In the middle of
// the window it moves into the existing row below instead of inserting one.
void TerminalHistoryText::lineFeed() {
  ++row_;
  if (row_ == static_cast<std::int64_t>(rows_.size())) addRow();
  col_ = 0;
  const auto count = static_cast<std::int64_t>(rows_.size());
  // Rows may grow to twice the window before they are cut back, so the costly erase at the front
  // is not done for each line. With a window of 100, the 201st row brings the count down to 100.
  if (count > saturatingAdd(window_, window_)) emitRows(std::max(window_, count - row_));
  keepWithinBudget();
}

void TerminalHistoryText::cursorDown(std::int64_t count) {
  // The window caps the steps, so a huge parameter cannot create that many rows.
  for (std::int64_t step = std::min(count, window_); step > 0; --step) {
    if (row_ == lastRow()) addRow();
    ++row_;
  }
  keepWithinBudget();
}

void TerminalHistoryText::dispatchCsi(std::uint8_t final) {
  const std::vector<std::optional<std::int64_t>> fields = parameters(csi_params_);
  const std::optional<std::int64_t> first = fields.front();
  // A missing, zero or negative count means 1, while m, used as the erase mode, falls back to 0.
  const std::int64_t n = first.value_or(0) >= 1 ? *first : 1;
  const std::int64_t m = std::max<std::int64_t>(first.value_or(0), 0);
  // Parameters count columns from 1, cells from 0: 10 gives column 9, and a missing one gives
  // column 0.
  const auto column = [](std::optional<std::int64_t> p) {
    return p ? std::min(std::max<std::int64_t>(*p, 1) - 1, last_column) : 0;
  };
  Row& cells = cursorRow();
  const auto length = static_cast<std::int64_t>(cells.size());
  // The cells from the cursor on that n of them name, as far as they exist.
  const auto span_end = [&] { return std::min(saturatingAdd(col_, n), length); };
  switch (final) {
    case 'A':
    case 'F':
      row_ = std::max<std::int64_t>(0, row_ - n);
      if (final == 'F') col_ = 0;
      return;
    case 'B':
    case 'e':
    case 'E':
      cursorDown(n);
      if (final == 'E') col_ = 0;
      return;
    case 'C':
    case 'a':
      col_ = std::min(saturatingAdd(col_, n), last_column);
      return;
    case 'D':
      col_ = std::max<std::int64_t>(0, col_ - n);
      return;
    case 'G':
    case '`':
      col_ = column(first);
      return;
    case 'H':
    case 'f':
      // The row parameter is ignored, since the window has no fixed screen top: "12;5" moves to
      // column 4 of the current row.
      col_ = column(fields.size() > 1 ? fields[1] : std::nullopt);
      return;
    case 'J':
      eraseInDisplay(m);
      return;
    case 'K':
      eraseInLine(m);
      return;
    // With the cursor at column 2 and a count of 2, P turns "abcdef" into "abef" and X turns it
    // into "ab  ef". Neither reaches past the end of the row.
    case 'P':
      if (col_ < length) {
        release(cells.begin() + col_, cells.begin() + span_end());
        cells.erase(cells.begin() + col_, cells.begin() + span_end());
      }
      return;
    case 'X':
      if (col_ < length) {
        releaseMarks(cells.begin() + col_, cells.begin() + span_end());
        std::fill(cells.begin() + col_, cells.begin() + span_end(), spaceCell());
      }
      return;
    default:
      return;
  }
}

void TerminalHistoryText::eraseInDisplay(std::int64_t mode) {
  // Erasing above the cursor is ignored, which keeps those rows as history.
  if (mode == 1) return;
  if (mode == 0) {
    Row& cells = cursorRow();
    if (static_cast<std::int64_t>(cells.size()) > col_) {
      release(cells.begin() + col_, cells.end());
      cells.resize(static_cast<std::size_t>(col_));
    }
    // The bytes are taken off while the rows still exist; the resize below destroys them.
    for (auto below = rows_.begin() + row_ + 1; below != rows_.end(); ++below) held_bytes_ -= rowBytes(*below);
    rows_.resize(static_cast<std::size_t>(row_ + 1));
    return;
  }
  // Clearing the whole screen erases nothing here: the old text stays and the cursor goes to an
  // empty row at the bottom. If it is already on one, no row is added, so repeated clears leave no
  // run of blank lines.
  if (!cursorRow().empty() || row_ != lastRow()) {
    row_ = lastRow();
    if (!cursorRow().empty()) lineFeed();
  }
  col_ = 0;
}

void TerminalHistoryText::eraseInLine(std::int64_t mode) {
  Row& cells = cursorRow();
  const auto length = static_cast<std::int64_t>(cells.size());
  if (mode == 0) {
    if (length > col_) {
      release(cells.begin() + col_, cells.end());
      cells.resize(static_cast<std::size_t>(col_));
    }
  } else if (mode == 1) {
    // The cursor's own cell is included: at column 2, cells 0 to 2 are blanked, or fewer if the
    // row is shorter.
    const auto end = cells.begin() + std::min(saturatingAdd(col_, 1), length);
    releaseMarks(cells.begin(), end);
    std::fill(cells.begin(), end, spaceCell());
  } else {
    // The cursor keeps its column, so text that follows is padded with spaces up to it.
    release(cells.begin(), cells.end());
    cells.clear();
  }
}

void TerminalHistoryText::privateMode(std::uint8_t final) {
  if (final != 'h' && final != 'l') return;
  bool applies = false;
  // Drops the leading "?". One sequence may set several modes, as in "?1049;25", and one matching
  // field is enough.
  std::string_view rest = std::string_view(csi_params_).substr(1);
  while (!rest.empty()) {
    const std::size_t end = rest.find(';');
    const std::string_view field = rest.substr(0, end);
    applies = applies || field == "1049" || field == "1047" || field == "47";
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  }
  if (!applies) return;
  // The marker gets a line of its own. Entering again while already inside writes no second one.
  if (final == 'h' && !in_alt_screen_) {
    if (!cursorRow().empty()) lineFeed();
    placeText(full_screen_marker);
    lineFeed();
    in_alt_screen_ = true;
  } else if (final == 'l') {
    in_alt_screen_ = false;
  }
}

void TerminalHistoryText::renderRow(const Row& row) {
  const std::size_t start = out_.size();
  for (const Cell& cell : row) {
    // A mark can land on the second half of a wide character whose first
    // half was deleted: the mark is kept, the placeholder is no character.
    if (cell.base != 0) appendUtf8(out_, cell.base);
    for (const char32_t mark : cell.marks) appendUtf8(out_, mark);
  }
  // Trailing spaces, from padding, erasing or the program itself, are removed, so a blank row
  // becomes a bare LF.
  std::size_t end = out_.size();
  while (end > start && out_[end - 1] == ' ') --end;
  out_.resize(end);
  out_.push_back('\n');
}

}  // namespace vorlix
