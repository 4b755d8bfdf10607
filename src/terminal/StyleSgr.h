#pragma once

// A style written back out as SGR text: a reset, then one sequence for each
// flag, the underline kind and each colour that is set.

#include <array>
#include <concepts>
#include <string_view>

#include <fmt/format.h>

#include "base/Error.h"
#include "terminal/Cell.h"
#include "terminal/Style.h"

namespace nimbrel::terminal {

// Any byte sink whose write fails with WriteFailed.
template <class W>
concept ByteWriter = requires(W& writer, std::string_view bytes) {
  { writer.write(bytes) } -> std::same_as<Result<void>>;
};

// Room for the longest text (every flag, an underline kind and three RGB
// colours: 100 bytes), so composing it never allocates.
using SgrText = fmt::basic_memory_buffer<char, 100>;

// Appends the style's SGR text. With a palette, palette colours are written as
// their RGB entry; without one, by index.
void appendSgr(const Style& style, const std::array<Rgb, 256>* palette, SgrText& out);

template <ByteWriter W>
Result<void> writeSgr(const Style& style, const std::array<Rgb, 256>* palette, W& writer) {
  SgrText text;
  appendSgr(style, palette, text);
  return writer.write(std::string_view(text.data(), text.size()));
}

}  // namespace nimbrel::terminal
