#pragma once

// The command of the xterm colour OSCs: 4 (palette), 5 (special colours),
// 10 to 19 (dynamic colours), 104 (palette reset) and 110 to 119 (dynamic
// colour reset), as a list of requests in the order written.

#include <cstdint>
#include <variant>

#include "terminal/color/RGB.h"
#include "terminal/osc/SegmentedList.h"
#include "terminal/osc/Terminator.h"

namespace nimbrel::terminal::osc::parsers::color {

struct Palette {
  std::uint8_t index;
  constexpr bool operator==(const Palette&) const = default;
};

// Numbered as OSC 5 numbers them (xterm's colours for bold, underline, blink,
// reverse and italic text): 0 to 4.
struct Special {
  std::uint8_t index;
  constexpr bool operator==(const Special&) const = default;
};

// Numbered by the OSC that sets it.
enum class Dynamic : std::uint8_t {
  foreground = 10,
  background,
  cursor,
  pointer_foreground,
  pointer_background,
  tektronix_foreground,
  tektronix_background,
  highlight_background,
  tektronix_cursor,
  highlight_foreground,
};

using Target = std::variant<Palette, Special, Dynamic>;

struct Set {
  Target target;
  terminal::color::RGB color;
  constexpr bool operator==(const Set&) const = default;
};

struct Query {
  Target target;
  constexpr bool operator==(const Query&) const = default;
};

struct Reset {
  Target target;
  constexpr bool operator==(const Reset&) const = default;
};

// Every palette entry back to its default.
struct ResetPalette {
  constexpr bool operator==(const ResetPalette&) const = default;
};

using Request = std::variant<Set, Query, Reset, ResetPalette>;

// Two requests inline, further ones in segments of 4, 8, 16, ... requests.
using Requests = SegmentedList<Request, 2>;

}  // namespace nimbrel::terminal::osc::parsers::color

namespace nimbrel::terminal::osc {

struct ColorOperation {
  // Which OSC the operation came from. No string yields osc_105: the number
  // recogniser knows no OSC 105.
  enum class Op : std::uint8_t {
    osc_4,
    osc_5,
    osc_10,
    osc_11,
    osc_12,
    osc_13,
    osc_14,
    osc_15,
    osc_16,
    osc_17,
    osc_18,
    osc_19,
    osc_104,
    osc_105,
    osc_110,
    osc_111,
    osc_112,
    osc_113,
    osc_114,
    osc_115,
    osc_116,
    osc_117,
    osc_118,
    osc_119,
  };

  Op op;
  parsers::color::Requests requests;
  Terminator terminator;

  bool operator==(const ColorOperation&) const = default;
};

}  // namespace nimbrel::terminal::osc
