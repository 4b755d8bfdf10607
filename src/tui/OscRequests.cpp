/*
 * Writes OSC sequences for the title, clipboard, notifications and colour queries, each closed by
 * string_terminator and then flushed. Caller text passes through writePlain or base64, so it
 * cannot end a sequence early. A failed write returns at once and leaves the sequence unfinished.
 */
#include "tui/OscRequests.h"

#include <span>

#include "base/Base64Encode.h"
#include "tui/unicode/Utf8Decoder.h"

namespace nimbrel::tui {
namespace {

constexpr std::string_view string_terminator = "\x1b\\";
constexpr std::string_view replacement_character = "\xEF\xBF\xBD";

// Covers C0, DEL and C1. It tests decoded code points, so bytes 0x80 to 0x9F inside a longer UTF-8
// character are kept.
bool isControl(char32_t codepoint) noexcept { return codepoint < 0x20 || (codepoint >= 0x7F && codepoint <= 0x9F); }

// Writes `text` without control characters, and without ";" when
// `drop_semicolons`. Bytes that are not UTF-8 become U+FFFD, so that no
// lone byte reaches a terminal that reads 8-bit controls.
Result<void> writePlain(FlushingWriter& writer, std::string_view text, bool drop_semicolons) noexcept {
  unicode::Utf8Decoder decoder(text);
  std::size_t run = 0;  // start of the bytes not yet written
  while (true) {
    const std::size_t start = decoder.position();
    const std::optional<char32_t> codepoint = decoder.next();
    if (!codepoint) return writer.write(text.substr(run));
    const bool dropped = isControl(*codepoint) || (drop_semicolons && *codepoint == ';');
    // Kept characters only lengthen the run. For "a\x07b" the BEL writes "a" and moves `run` to 2,
    // and the end writes "b".
    if (!dropped && *codepoint != U'\uFFFD') continue;
    TRY(writer.write(text.substr(run, start - run)));
    if (!dropped) TRY(writer.write(replacement_character));
    run = decoder.position();
  }
}

}  // namespace

Result<void> setTitle(FlushingWriter& writer, std::string_view title) noexcept {
  TRY(writer.write("\x1b]2;"));
  TRY(writePlain(writer, title, false));
  TRY(writer.write(string_terminator));
  return writer.flush();
}

Result<void> copyToClipboard(FlushingWriter& writer, Allocator& allocator, std::string_view text) noexcept {
  std::span<char> encoded;
  // Empty text allocates nothing and sends an empty payload.
  if (!text.empty()) encoded = TRY(allocator.allocArray<char>(base64EncodedLength(text.size())));
  base64Encode(text, encoded);
  // The lambda catches the early returns of TRY, so the buffer is freed even when a write fails.
  const Result<void> written = [&]() -> Result<void> {
    TRY(writer.write("\x1b]52;c;"));
    TRY(writer.write({encoded.data(), encoded.size()}));
    TRY(writer.write(string_terminator));
    return writer.flush();
  }();
  if (!encoded.empty()) allocator.freeArray(encoded);
  return written;
}

Result<void> notify(FlushingWriter& writer, std::optional<std::string_view> title, std::string_view body) noexcept {
  if (title) {
    TRY(writer.write("\x1b]777;notify;"));
    // A semicolon would end the title field: "a;b" goes out as "ab". The body comes last and keeps
    // its own.
    TRY(writePlain(writer, *title, true));
    TRY(writer.write(";"));
  } else {
    TRY(writer.write("\x1b]9;"));
  }
  TRY(writePlain(writer, body, false));
  TRY(writer.write(string_terminator));
  return writer.flush();
}

Result<void> queryColor(FlushingWriter& writer, ColorKind kind) noexcept {
  switch (kind.which) {
    case ColorKind::Which::foreground:
      TRY(writer.write("\x1b]10;?"));
      break;
    case ColorKind::Which::background:
      TRY(writer.write("\x1b]11;?"));
      break;
    case ColorKind::Which::cursor:
      TRY(writer.write("\x1b]12;?"));
      break;
    case ColorKind::Which::palette:
      TRY(writer.write("\x1b]4;"));
      // Palette entry 1 gives "4;1;?".
      TRY(input::writeDecimal(writer, unsigned(kind.index)));
      TRY(writer.write(";?"));
      break;
  }
  TRY(writer.write(string_terminator));
  return writer.flush();
}

}  // namespace nimbrel::tui
