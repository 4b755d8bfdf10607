/*
 * Turns a mouse event into the bytes a terminal program reads. The caller first asks
 * mouseReportCode for the button code, which may say there is nothing to report, and then passes
 * that code to encodeMouseReport with the position. The format must be the same in both calls,
 * since it decides whether a release still names its button. reportedPixel prepares the pixel
 * offsets that the sgr_pixels format writes.
 */
#include "surface/MouseReport.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

#include "base/Utf8.h"
#include "base/Writer.h"

namespace nimbrel::surface {

namespace {

using input::MouseButton;
using terminal::MouseEvents;
using terminal::MouseFormat;

constexpr std::uint8_t motion_bit = 32;

// By button number; 0xFF for none.
constexpr std::uint8_t no_code = 0xFF;
// Indexed by the button's enum value, so the entries must keep the order of the enumeration, where
// right comes before middle.
constexpr std::array<std::uint8_t, input::mouse_button_count> button_codes = {
    no_code,  // unknown
    0,        // left
    2,        // right
    1,        // middle
    64,  65, 66, 67,
    128, 129,
    no_code,  // ten
    no_code,  // eleven
};

std::uint8_t modifierBits(input::Mods mods) noexcept {
  return std::uint8_t((mods.has(input::Mods::shift) ? 4 : 0) | (mods.has(input::Mods::alt) ? 8 : 0) |
                      (mods.has(input::Mods::ctrl) ? 16 : 0));
}

// These formats mark a release by their final letter, m instead of M, so the code is free to keep
// the button. The others can only send 3, which means some button was released.
bool namesItsButtonOnRelease(MouseFormat format) noexcept {
  return format == MouseFormat::sgr || format == MouseFormat::sgr_pixels;
}

Result<void> writeByte(input::Writer& out, unsigned value) noexcept {
  const char byte = char(value);
  return out.write({&byte, 1});
}

Result<void> writeParameters(input::Writer& out, std::string_view introducer, unsigned first, std::int64_t second,
                             std::int64_t third, char final) noexcept {
  TRY(writeAll(out, {"\x1b[", introducer}));
  TRY(input::writeDecimal(out, first));
  TRY(out.write(";"));
  TRY(input::writeDecimal(out, second));
  TRY(out.write(";"));
  TRY(input::writeDecimal(out, third));
  return out.write({&final, 1});
}

Result<void> write(input::Writer& out, MouseFormat format, std::uint8_t code, bool release,
                   const MouseReportPoint& point) noexcept {
  const unsigned column = point.cell.x;
  const unsigned row = point.cell.y;
  const char sgr_final = release ? 'm' : 'M';
  switch (format) {
    case MouseFormat::x10:
      TRY(out.write("\x1b[M"));
      TRY(writeByte(out, 32U + code));
      TRY(writeByte(out, 33 + column));
      return writeByte(out, 33 + row);
    case MouseFormat::utf8:
      TRY(out.write("\x1b[M"));
      TRY(writeByte(out, 32U + code));
      // Past one byte the position grows instead of wrapping: column 95 gives 128, which takes two
      // bytes.
      TRY(out.write(unicode::encodeUtf8(33 + column).view()));
      return out.write(unicode::encodeUtf8(33 + row).view());
    case MouseFormat::sgr:
      return writeParameters(out, "<", code, column + 1, row + 1, sgr_final);
    case MouseFormat::urxvt:
      // The final letter is M for a release too; the code 3 tells it apart, sent as 35 without
      // modifiers.
      return writeParameters(out, "", 32U + code, column + 1, row + 1, 'M');
    case MouseFormat::sgr_pixels:
      return writeParameters(out, "<", code, point.pixel_x, point.pixel_y, sgr_final);
  }
  return {};
}

}  // namespace

// A left press with control held gives 0 + 16 = 16, a left drag with shift 0 + 4 + 32 = 36, and
// motion with no button 3 + 32 = 35. With x10 events the modifiers are left out.
std::optional<std::uint8_t> mouseReportCode(std::optional<MouseButton> button, MouseReportAction action,
                                            input::Mods mods, MouseEvents events, MouseFormat format) noexcept {
  std::uint8_t code = 3;
  if (button && (action != MouseReportAction::release || namesItsButtonOnRelease(format))) {
    code = button_codes[std::size_t(*button)];
    if (code == no_code) return std::nullopt;
  }
  if (events != MouseEvents::x10) code += modifierBits(mods);
  if (action == MouseReportAction::motion) code += motion_bit;
  return code;
}

Result<MouseReport> encodeMouseReport(MouseFormat format, std::uint8_t code, bool release,
                                      const MouseReportPoint& point) noexcept {
  MouseReport report;
  constexpr std::uint16_t x10_last = 222;  // 33 + 222 is the largest byte
  // A cell that does not fit in a byte yields an empty report, not an error: column 222 is sent as
  // 255, column 223 not at all.
  if (format == MouseFormat::x10 && (point.cell.x > x10_last || point.cell.y > x10_last)) return report;
  std::array<char, MouseReport::capacity> text;
  input::SpanWriter out(text);
  TRY(write(out, format, code, release, point));
  const std::string_view written = out.written();
  std::copy(written.begin(), written.end(), report.bytes_.begin());
  report.length_ = std::uint8_t(written.size());
  return report;
}

// Clamping comes before the conversion because converting a double outside the integer's range is
// undefined, and NaN is handled first because clamp would let it through. So -3.6 gives -4 and
// 1e12 gives 2147483647.
std::int32_t reportedPixel(double offset) noexcept {
  if (std::isnan(offset)) return 0;
  constexpr double lowest = std::numeric_limits<std::int32_t>::min();
  constexpr double highest = std::numeric_limits<std::int32_t>::max();
  return std::int32_t(std::round(std::clamp(offset, lowest, highest)));
}

}  // namespace nimbrel::surface
