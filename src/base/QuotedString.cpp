/*
 * Decodes a quoted string from left to right, writing each plain byte or escape as it goes and
 * stopping at the first unescaped quote. Output written before a failure stays in the writer.
 */
#include "base/QuotedString.h"

#include "base/Escapes.h"
#include "base/Utf8.h"

namespace nimbrel::config::QuotedString {

std::expected<void, DecodeFailure> decode(input::Writer& out, std::string_view text) noexcept {
  const auto failure = [](Error error, std::size_t position) {
    return std::unexpected(DecodeFailure{error, position});
  };
  // Starts after the opening quote, which is assumed and not checked.
  for (std::size_t index = 1; index < text.size();) {
    const std::size_t position = index;
    const char c = text[index];
    if (c == '"') return {};
    if (c == '\n') return failure(Error::InvalidString, position);
    Result<void> written;
    if (c == '\\') {
      const auto value = escapes::parseOne(text, index);
      if (!value) return failure(Error::InvalidString, position);
      if (text[position + 1] == 'u') {
        if (unicode::isSurrogate(*value)) return failure(Error::InvalidString, position);
        written = out.write(unicode::encodeUtf8(*value).view());
      } else {
        const char byte = char(*value);
        written = out.write({&byte, 1});
      }
    } else {
      written = out.write(text.substr(index++, 1));
    }
    if (!written) return failure(written.error(), position);
  }
  return failure(Error::InvalidString, text.size());
}

}  // namespace nimbrel::config::QuotedString
