/*
 * Takes mouse events from button, action and modifiers to the bytes the child would read. Each
 * table row goes through reportOf, which gets a code from mouseReportCode and hands it to
 * encodeMouseReport, so an error in either step shows as a wrong string. An event without a code
 * gives "none", a cell the format cannot carry an empty string. Rounding and limits of pixel
 * offsets are checked on reportedPixel directly.
 */
#include "surface/MouseReport.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace nimbrel::surface {
namespace {

using input::MouseButton;
using terminal::MouseEvents;
using terminal::MouseFormat;
using enum MouseReportAction;

constexpr std::uint16_t shift = input::Mods::shift;
constexpr std::uint16_t ctrl = input::Mods::ctrl;
constexpr std::uint16_t alt = input::Mods::alt;
// Adds nothing to a code: the row that sets all four modifiers on the right button expects 2 + 4 +
// 8 + 16 = 30.
constexpr std::uint16_t super = input::Mods::super;

struct Case {
  const char* name;
  MouseEvents events;
  MouseFormat format;
  // Empty for motion with nothing held, whose code is 3 + 32 = 35.
  std::optional<MouseButton> button;
  MouseReportAction action;
  std::uint16_t mods;
  MouseReportPoint point;
  // Built from a literal without a length, so it would end at a zero byte; no expected report
  // contains one.
  std::string bytes;  // empty: nothing to send
};

// Column 4, row 9, counted from 0. The sgr and urxvt rows expect them as the decimals 5 and 10,
// the x10 and utf8 rows as 4 + 33 = 0x25 and 9 + 33 = 0x2a.
constexpr MouseReportPoint cell_4_9{.cell = {4, 9}};

// The whole report of one event, or "none" when its button has no code.
std::string reportOf(const Case& c) {
  const std::optional<std::uint8_t> code = mouseReportCode(c.button, c.action, {c.mods}, c.events, c.format);
  if (!code) return "none";
  // The release flag matters to the two sgr formats, which keep the button in the code and end in
  // m; for the others the code has already become 3.
  const Result<MouseReport> report = encodeMouseReport(c.format, *code, c.action == release, c.point);
  if (!report) return "failed";
  return {reinterpret_cast<const char*>(report->bytes().data()), report->bytes().size()};
}

// Many rows sit where an encoding changes. x10 adds 33 to a cell, so column 222 gives 255 and 223
// no longer fits a byte. utf8 writes the same sum as a code point: 94 gives 127 in one byte, 95
// gives 128 in two, 65535 gives 65568 in four. Wheel up with ctrl is 64 + 16 = 80, and 112 once
// x10 or urxvt adds 32. The longest report has the code 129 + 28 + 32 = 189 and two numbers of
// eleven characters: 31 bytes, within the capacity of 38.
const Case cases[] = {
    {"left press x10", MouseEvents::normal, MouseFormat::x10, MouseButton::left, press, 0, cell_4_9,
     "\x1b[M\x20\x25\x2a"},
    {"left press utf8", MouseEvents::normal, MouseFormat::utf8, MouseButton::left, press, 0, cell_4_9,
     "\x1b[M\x20\x25\x2a"},
    {"left press sgr", MouseEvents::normal, MouseFormat::sgr, MouseButton::left, press, 0, cell_4_9, "\x1b[<0;5;10M"},
    {"left press urxvt", MouseEvents::normal, MouseFormat::urxvt, MouseButton::left, press, 0, cell_4_9,
     "\x1b[32;5;10M"},
    {"left release x10", MouseEvents::normal, MouseFormat::x10, MouseButton::left, release, 0, cell_4_9,
     "\x1b[M\x23\x25\x2a"},
    {"left release utf8", MouseEvents::normal, MouseFormat::utf8, MouseButton::left, release, 0, cell_4_9,
     "\x1b[M\x23\x25\x2a"},
    {"left release sgr", MouseEvents::normal, MouseFormat::sgr, MouseButton::left, release, 0, cell_4_9,
     "\x1b[<0;5;10m"},
    {"left release urxvt", MouseEvents::normal, MouseFormat::urxvt, MouseButton::left, release, 0, cell_4_9,
     "\x1b[35;5;10M"},
    {"wheel up with ctrl x10", MouseEvents::normal, MouseFormat::x10, MouseButton::four, press, ctrl, cell_4_9,
     "\x1b[M\x70\x25\x2a"},
    {"wheel up with ctrl sgr", MouseEvents::normal, MouseFormat::sgr, MouseButton::four, press, ctrl, cell_4_9,
     "\x1b[<80;5;10M"},
    {"wheel up with ctrl urxvt", MouseEvents::normal, MouseFormat::urxvt, MouseButton::four, press, ctrl, cell_4_9,
     "\x1b[112;5;10M"},
    {"motion without a button", MouseEvents::any, MouseFormat::sgr, std::nullopt, motion, 0, cell_4_9,
     "\x1b[<35;5;10M"},
    {"drag with left", MouseEvents::button, MouseFormat::sgr, MouseButton::left, motion, 0, cell_4_9,
     "\x1b[<32;5;10M"},
    {"shift, alt and ctrl add up; super is no part", MouseEvents::normal, MouseFormat::sgr, MouseButton::right, press,
     shift | alt | ctrl | super, cell_4_9, "\x1b[<30;5;10M"},
    {"x10 events: right at the origin", MouseEvents::x10, MouseFormat::x10, MouseButton::right, press, 0,
     {.cell = {0, 0}}, "\x1b[M\x22\x21\x21"},
    {"x10 events leave shift out", MouseEvents::x10, MouseFormat::x10, MouseButton::right, press, shift,
     {.cell = {0, 0}}, "\x1b[M\x22\x21\x21"},
    {"x10 at column 222: byte 255", MouseEvents::normal, MouseFormat::x10, MouseButton::left, press, 0,
     {.cell = {222, 0}}, "\x1b[M\x20\xff\x21"},
    {"x10 at column 223: nothing", MouseEvents::normal, MouseFormat::x10, MouseButton::left, press, 0,
     {.cell = {223, 0}}, ""},
    {"x10 at row 223: nothing", MouseEvents::normal, MouseFormat::x10, MouseButton::left, press, 0,
     {.cell = {0, 223}}, ""},
    {"utf8 at column 94: one byte", MouseEvents::normal, MouseFormat::utf8, MouseButton::left, press, 0,
     {.cell = {94, 0}}, "\x1b[M\x20\x7f\x21"},
    {"utf8 at column 95: two bytes", MouseEvents::normal, MouseFormat::utf8, MouseButton::left, press, 0,
     {.cell = {95, 0}}, "\x1b[M\x20\xc2\x80\x21"},
    {"utf8 in the surrogates: their three bytes", MouseEvents::normal, MouseFormat::utf8, MouseButton::left, press,
     0, {.cell = {0xD800 - 33, 0}}, "\x1b[M\x20\xed\xa0\x80\x21"},
    {"utf8 at the last column: four bytes", MouseEvents::normal, MouseFormat::utf8, MouseButton::left, press, 0,
     {.cell = {65535, 0}}, "\x1b[M\x20\xf0\x90\x80\xa0\x21"},
    {"sgr_pixels left of the grid", MouseEvents::any, MouseFormat::sgr_pixels, std::nullopt, motion, 0,
     {.cell = {0, 0}, .pixel_x = reportedPixel(5.5 - 10), .pixel_y = 3}, "\x1b[<35;-5;3M"},
    {"sgr_pixels release", MouseEvents::normal, MouseFormat::sgr_pixels, MouseButton::middle, release, 0,
     {.cell = {0, 0}, .pixel_x = 17, .pixel_y = 40}, "\x1b[<1;17;40m"},
    {"ten has no code", MouseEvents::any, MouseFormat::sgr, MouseButton::ten, press, 0, cell_4_9, "none"},
    {"eleven has no code", MouseEvents::any, MouseFormat::sgr, MouseButton::eleven, press, 0, cell_4_9, "none"},
    {"release of four in sgr", MouseEvents::normal, MouseFormat::sgr, MouseButton::four, release, 0, cell_4_9,
     "\x1b[<64;5;10m"},
    {"release of four in urxvt names no button", MouseEvents::normal, MouseFormat::urxvt, MouseButton::four,
     release, 0, cell_4_9, "\x1b[35;5;10M"},
    {"side buttons", MouseEvents::normal, MouseFormat::sgr, MouseButton::nine, press, 0, cell_4_9,
     "\x1b[<129;5;10M"},
    {"the longest report", MouseEvents::any, MouseFormat::sgr_pixels, MouseButton::nine, motion, shift | alt | ctrl,
     {.cell = {0, 0},
      .pixel_x = std::numeric_limits<std::int32_t>::min(),
      .pixel_y = std::numeric_limits<std::int32_t>::min()},
     "\x1b[<189;-2147483648;-2147483648M"},
};

TEST(MouseReport, EncodesEachFormat) {
  for (const Case& c : cases) EXPECT_EQ(reportOf(c), c.bytes) << c.name;
}

TEST(MouseReport, PixelsRoundHalvesAwayFromZeroAndStayInRange) {
  struct Pixel {
    double offset;
    std::int32_t reported;
  };
  // The halves tell rounding away from zero from rounding to even, which would give -4 and 4. 1e12
  // lies far beyond the 32-bit limit of about 2.1e9 and is held at the end of the range; a plain
  // conversion of it, or of a NaN, would be undefined.
  const Pixel pixels[] = {
      {-4.5, -5},
      {4.5, 5},
      {4.49, 4},
      {-0.4, 0},
      {1e12, std::numeric_limits<std::int32_t>::max()},
      {-1e12, std::numeric_limits<std::int32_t>::min()},
      {std::numeric_limits<double>::quiet_NaN(), 0},
      {std::numeric_limits<double>::infinity(), std::numeric_limits<std::int32_t>::max()},
  };
  for (const Pixel& p : pixels) EXPECT_EQ(reportedPixel(p.offset), p.reported) << p.offset;
}

}  // namespace
}  // namespace nimbrel::surface
