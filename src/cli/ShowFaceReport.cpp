/*
 * Finds what draws a code point and writes one line about it. The resolver gives an index, the
 * index leads to sprites or to a face, and the face gives its family name. Having nothing to draw
 * with is an ordinary answer without a status; a face that cannot be loaded or named gives status
 * 1.
 */
#include "cli/ShowFaceReport.h"

#include <array>
#include <mutex>
#include <string_view>

#include <fmt/core.h>

#include "base/Utf8.h"

namespace nimbrel::cli::showFace {

namespace {

using input::Writer;

// "U+41 « A »": at least two upper-case hexadecimal digits.
Result<void> writeSubject(Writer& out, char32_t codepoint) noexcept {
  // After the 21-bit mask there are at most six digits, so the text takes up to 12 bytes: "U+",
  // the digits, and four for the spaces and the two-byte "«".
  std::array<char, 16> digits;
  const auto end = fmt::format_to_n(digits.data(), digits.size(), "U+{:02X} « ", std::uint32_t(codepoint)).out;
  TRY(out.write({digits.data(), std::size_t(end - digits.data())}));
  TRY(unicode::writeCodepoint(out, codepoint));
  return out.write(" »");
}

Result<std::optional<std::uint8_t>> failed(Writer& err, std::string_view what, Error error) noexcept {
  TRY(writeFailure(err, what, error));
  return std::optional<std::uint8_t>(1);
}

Result<std::optional<std::uint8_t>> sprite(Writer& out, char32_t codepoint) noexcept {
  TRY(writeSubject(out, codepoint));
  TRY(out.write(" is handled by Nimbrel's internal sprites.\n"));
  return std::nullopt;
}

}  // namespace

Result<void> writeFailure(Writer& out, std::string_view what, Error error) noexcept {
  TRY(out.write(what));
  TRY(out.write("error."));
  return out.write(errorName(error));
}

Result<std::optional<std::uint8_t>> printCodepoint(Writer& out, Writer& err, font::SharedGrid& grid, font::Style style,
                                                   std::optional<font::Presentation> presentation,
                                                   char32_t codepoint) noexcept {
  // For example, 0x200041 becomes 0x41 and is reported as "A".
  codepoint &= 0x1FFFFF;
  // The resolver may add fallback faces while it answers.
  std::unique_lock writing(grid.lock());
  const auto index = grid.resolver().getIndex(codepoint, style, presentation);
  if (!index) {
    TRY(writeSubject(out, codepoint));
    TRY(out.write(" not found.\n"));
    return std::nullopt;
  }
  if (index->isSpecial()) return sprite(out, codepoint);

  auto face = grid.resolver().collection().getFace(*index);
  if (!face) {
    // A second way to learn that sprites draw it: the index did not say so, but the collection has
    // no face to give.
    if (face.error() == Error::SpecialHasNoFace) return sprite(out, codepoint);
    return failed(err, "Unable to get face: ", face.error());
  }
  // The name may lie in this buffer, so the buffer has to last until the line is written.
  std::array<char, 1024> buffer;
  auto name = (*face)->familyName(buffer);
  // The name is fetched before the line is begun, so a failure leaves `out` untouched.
  if (!name) return failed(err, "Unable to get name of face: ", name.error());

  TRY(writeSubject(out, codepoint));
  TRY(out.write(" found in face “"));
  TRY(out.write(*name));
  TRY(out.write("”.\n"));
  return std::nullopt;
}

}  // namespace nimbrel::cli::showFace
