#pragma once

// SGR sequences in their most common form, read and applied in one pass over
// their bytes instead of through the VT parser's parameter list: "ESC [",
// decimal parameters of one to three digits separated by ";", and "m". The
// colour forms 38, 48 and 58 with ";5;index" or ";2;r;g;b" (values up to
// 255) and the parameters that stand for an attribute on their own are
// taken; any other sequence is left to the parser, which reads it as usual.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "terminal/Style.h"

namespace nimbrel::terminal::sgr {

// The parameters of a sequence read this way, as the VT parser would store them.
struct PlainParams {
  // Longer sequences are left to the parser.
  static constexpr std::size_t max = 16;

  std::array<std::uint16_t, max> values;  // the first `count` are set
  std::uint8_t count = 0;

  std::span<const std::uint16_t> view() const { return {values.data(), count}; }
};

// The length of the sequence at the start of `bytes`, from its ESC through
// its "m", with its attributes applied to `style` in place (as SgrIterator's
// applyTo would apply its parameters) and its parameters in `params`. 0 when
// the bytes do not start with a sequence of that form ending within them;
// `style` may then have been changed, and the caller puts it back.
std::size_t applyPlainSequence(std::span<const std::uint8_t> bytes, Style& style, PlainParams& params);

}  // namespace nimbrel::terminal::sgr
