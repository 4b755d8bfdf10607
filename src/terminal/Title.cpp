#include "terminal/Title.h"

#include <cstdint>

#include "terminal/UTF8Decoder.h"

namespace nimbrel::terminal {
namespace {

bool isContinuationByte(char byte) { return (std::uint8_t(byte) & 0xC0) == 0x80; }

bool isControl(char32_t codepoint) { return codepoint < 0x20 || (codepoint >= 0x7F && codepoint < 0xA0); }

// Writes the well-formed characters of `text` that are not controls, in runs.
Result<void> writePrintable(input::Writer& writer, std::string_view text) noexcept {
  std::size_t run = 0;    // first byte not yet written or dropped
  std::size_t start = 0;  // first byte of the character being decoded
  std::uint8_t state = UTF8Decoder::accept;
  char32_t codepoint = 0;
  const auto drop = [&](std::size_t from, std::size_t to) -> Result<void> {
    if (from > run) TRY(writer.write(text.substr(run, from - run)));
    run = to;
    return {};
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = std::uint8_t(text[i]);
    const std::uint8_t kind = UTF8Decoder::byte_class[byte];
    if (state == UTF8Decoder::accept) {
      start = i;
      codepoint = (0xFFu >> kind) & byte;
    } else {
      codepoint = (codepoint << 6) | (byte & 0x3Fu);
    }
    state = UTF8Decoder::transitions[state + kind];
    if (state == UTF8Decoder::reject) {
      state = UTF8Decoder::accept;
      // An ill-formed start is dropped; the byte that broke it may begin
      // the next character.
      const std::size_t end = start == i ? i + 1 : i;
      TRY(drop(start, end));
      if (start != i) --i;
    } else if (state == UTF8Decoder::accept && isControl(codepoint)) {
      TRY(drop(start, i + 1));
    }
  }
  // A character cut off at the end is dropped too.
  return drop(state == UTF8Decoder::accept ? text.size() : start, text.size());
}

}  // namespace

std::string_view cutAtCharacterBoundary(std::string_view text, std::size_t limit) noexcept {
  if (text.size() <= limit) return text;
  std::size_t cut = limit;
  while (cut > 0 && isContinuationByte(text[cut])) --cut;
  return text.substr(0, cut);
}

Result<void> TitleReport::encode(input::Writer& writer, std::string_view title) noexcept {
  TRY(writer.write("\x1b]l"));
  TRY(writePrintable(writer, title));
  return writer.write("\x1b\\");
}

}  // namespace nimbrel::terminal
