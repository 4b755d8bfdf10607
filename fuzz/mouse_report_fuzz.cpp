// Turns its input into one mouse report: the first bytes pick the format,
// event mode, button, action and modifiers, the next the surface size (zero
// cells too) and the pointer position as raw doubles (NaN and infinities
// too). Every report is at most 38 bytes, follows its format's grammar and
// reads back as the code, cell or pixels it was made from; only x10 beyond
// cell 222 and buttons without a code give none.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <span>
#include <string_view>

#include "surface/MouseReport.h"

namespace nimbrel::surface {
namespace {

using terminal::MouseFormat;

// A failed check aborts the process, which libFuzzer reports as a crash and keeps the input for.
void require(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "mouse_report_fuzz: %s\n", what);
  std::abort();
}

// Takes from the front of the input; zeros once it runs out.
class Input {
 public:
  explicit Input(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  // Copies up to sizeof(T) bytes over a zeroed value, so a short rest fills the first bytes in
  // memory and leaves the others zero. Raw input lands in the value unchecked, so T must be
  // trivially copyable and take any bit pattern.
  template <class T>
  T take() {
    T value{};
    const std::size_t n = std::min(sizeof value, bytes_.size());
    std::memcpy(&value, bytes_.data(), n);
    bytes_ = bytes_.subspan(n);
    return value;
  }

 private:
  // The part not yet taken; take cuts it from the front.
  std::span<const std::uint8_t> bytes_;
};

// Reads the grammar's pieces off the front of the report.
class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  // The prefix is checked before it is dropped, since remove_prefix beyond the end of a
  // string_view is undefined.
  void expect(std::string_view piece) {
    require(text_.starts_with(piece), "a report's fixed part is missing");
    text_.remove_prefix(piece.size());
  }
  std::uint8_t byte() {
    require(!text_.empty(), "a report ends early");
    const auto value = std::uint8_t(text_.front());
    text_.remove_prefix(1);
    return value;
  }
  // A decimal number with no padding: "-" only before a non-zero value.
  std::int64_t number() {
    const bool negative = text_.starts_with('-');
    if (negative) text_.remove_prefix(1);
    std::size_t digits = 0;
    std::int64_t value = 0;
    while (digits < text_.size() && text_[digits] >= '0' && text_[digits] <= '9') {
      value = value * 10 + (text_[digits] - '0');
      ++digits;
    }
    // Ten digits are enough for any 32-bit value, such as -2147483648, whose sign is already gone
    // and not counted.
    require(digits > 0 && digits <= 10, "a number without digits or with too many");
    // The digits are dropped only further down, so text_[0] is still the first of them: "0" passes
    // and "07" does not.
    require(text_[0] != '0' || digits == 1, "a number with a leading zero");
    require(!negative || value != 0, "minus zero");
    text_.remove_prefix(digits);
    return negative ? -value : value;
  }
  // One UTF-8 sequence of its shortest form, surrogates allowed.
  std::uint32_t utf8() {
    const std::uint8_t lead = byte();
    if (lead < 0x80) return lead;
    const int length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    // Bytes 0x80 to 0xBF are continuation bytes, and 0xC0 and 0xC1 could only begin overlong
    // two-byte forms. This check is why the overlong test at the end can let length 2 pass.
    require(lead >= 0xC2 && lead <= 0xF4, "a bad UTF-8 lead byte");
    // Keeps the lead's payload bits: five, four or three for lengths 2, 3 and 4. Column 100 is
    // sent as 132, the bytes C2 84: C2 gives 2, and 2 << 6 | 4 is 132 again.
    std::uint32_t value = lead & (0x3F >> (length - 1));
    for (int i = 1; i < length; ++i) {
      const std::uint8_t next = byte();
      require((next & 0xC0) == 0x80, "a bad UTF-8 continuation byte");
      value = value << 6 | (next & 0x3F);
    }
    require(length == 2 || (length == 3 ? value >= 0x800 : value >= 0x10000), "an overlong UTF-8 form");
    return value;
  }
  bool done() const { return text_.empty(); }

 private:
  std::string_view text_;
};

// Reads the report back piece by piece and compares it with what it was made from. The reads
// consume the text, so they must stand in the order of the bytes; && keeps that order within one
// condition.
void check(MouseFormat format, std::uint8_t code, bool release, const MouseReportPoint& point,
           std::string_view report) {
  Reader read(report);
  // Cells count from 0, reports from 1.
  const std::int64_t column = point.cell.x + 1;
  const std::int64_t row = point.cell.y + 1;
  switch (format) {
    case MouseFormat::x10:
      read.expect("\x1b[M");
      // The caller leaves out cells beyond 222, so the highest position byte is 32 + 223 = 255.
      require(read.byte() == 32 + code && read.byte() == 32 + column && read.byte() == 32 + row,
              "an x10 report of another event");
      break;
    case MouseFormat::utf8:
      read.expect("\x1b[M");
      // The code is one plain byte here too; only column and row are UTF-8.
      require(read.byte() == 32 + code, "a utf8 report of another code");
      require(read.utf8() == 32 + column && read.utf8() == 32 + row, "a utf8 report of another cell");
      break;
    case MouseFormat::sgr:
    case MouseFormat::sgr_pixels: {
      const bool pixels = format == MouseFormat::sgr_pixels;
      read.expect("\x1b[<");
      // The sgr formats carry the code as it is, without the 32 that the other formats add.
      require(read.number() == code, "an sgr report of another code");
      read.expect(";");
      require(read.number() == (pixels ? point.pixel_x : column), "an sgr report of another column");
      read.expect(";");
      require(read.number() == (pixels ? point.pixel_y : row), "an sgr report of another row");
      // Only the sgr formats tell a release by the final byte; the other cases do not look at
      // release.
      read.expect(release ? "m" : "M");
      break;
    }
    case MouseFormat::urxvt:
      read.expect("\x1b[");
      require(read.number() == 32 + code, "a urxvt report of another code");
      read.expect(";");
      require(read.number() == column, "a urxvt report of another column");
      read.expect(";");
      require(read.number() == row, "a urxvt report of another row");
      read.expect("M");
      break;
  }
  // Without this, a correct report followed by stray bytes would pass.
  require(read.done(), "bytes after the report");
}

}  // namespace
}  // namespace nimbrel::surface

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace nimbrel;
  using namespace nimbrel::surface;
  // No minimum size is needed: an input that runs out yields zeros, so even an empty one gets
  // through the steps below.
  Input in({data, size});
  const auto pick = in.take<std::uint8_t>();
  // One byte picks both enums: 13 gives format 13 % 5 = 3 and events 13 / 5 % 5 = 2.
  const auto format = terminal::MouseFormat(pick % 5);
  const auto events = terminal::MouseEvents(pick / 5 % 5);
  const auto button_pick = in.take<std::uint8_t>();
  // Of the 13 outcomes, 12 stands for no button at all and 0 to 11 for a button value.
  const std::optional<input::MouseButton> button =
      button_pick % 13 == 12 ? std::nullopt : std::optional(input::MouseButton(button_pick % 13));
  const auto action = MouseReportAction(in.take<std::uint8_t>() % 3);
  const input::Mods mods{in.take<std::uint16_t>()};
  // Braced initialisers are evaluated from left to right, so each field takes the next four input
  // bytes in the order written.
  const RendererSize surface_size{.screen_width = in.take<std::uint32_t>(),
                          .screen_height = in.take<std::uint32_t>(),
                          .cell_width = in.take<std::uint32_t>(),
                          .cell_height = in.take<std::uint32_t>(),
                          .padding_top = in.take<std::uint32_t>(),
                          .padding_bottom = in.take<std::uint32_t>(),
                          .padding_right = in.take<std::uint32_t>(),
                          .padding_left = in.take<std::uint32_t>()};
  const terminal::Coordinate::Surface position{in.take<double>(), in.take<double>()};

  const std::optional<std::uint8_t> code = mouseReportCode(button, action, mods, events, format);
  // A release in the formats other than sgr does not say which button it was, so there even a
  // button without a code of its own must get one.
  const bool names_button = action != MouseReportAction::release || format == terminal::MouseFormat::sgr ||
                            format == terminal::MouseFormat::sgr_pixels;
  const bool codeless = button && names_button &&
                        (*button == input::MouseButton::unknown || *button >= input::MouseButton::ten);
  // Exactly one of the two must hold. A missing button is not codeless, so it must give a code as
  // well.
  require(code.has_value() != codeless, "a code for a button without one, or none for one with");
  if (!code) return 0;
  // Keeps 32 + code at 221 or less, which fits the single byte of x10 and utf8.
  require(*code <= 189, "a code above 189");

  const auto cell =
      std::get<terminal::Coordinate::Grid>(terminal::Coordinate{position}.convert(terminal::Coordinate::Tag::grid, surface_size).value);
  // Pixels are measured from the inner edge of the left and top padding, so they can be negative;
  // Reader::number accepts the minus sign.
  const MouseReportPoint point{.cell = cell,
                               .pixel_x = reportedPixel(position.x - surface_size.padding_left),
                               .pixel_y = reportedPixel(position.y - surface_size.padding_top)};
  const bool release = action == MouseReportAction::release;
  const Result<MouseReport> report = encodeMouseReport(format, *code, release, point);
  require(report.has_value(), "a report that does not fit");
  const std::span<const std::uint8_t> bytes = report->bytes();
  // The longest form check accepts is sgr with 3 + 3 + 1 + 11 + 1 + 11 + 1 = 31 bytes.
  require(bytes.size() <= 38, "a report longer than 38 bytes");
  // Cell 222 is sent as 32 + 223 = 255; cell 223 would need 256. Such a report must come back
  // empty, not as an error, and has nothing for check to read.
  const bool beyond_x10 = format == terminal::MouseFormat::x10 && (cell.x > 222 || cell.y > 222);
  require(report->empty() == beyond_x10, "an empty report that x10 could carry, or one it could not");
  if (!beyond_x10) check(format, *code, release, point, {reinterpret_cast<const char*>(bytes.data()), bytes.size()});
  return 0;
}
