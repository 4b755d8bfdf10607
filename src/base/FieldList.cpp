/*
 * Cuts a text into fields, a field into name and value, and a quoted value into its decoded bytes.
 * FieldList::next() only checks escapes and leaves them in place; decodeValue() resolves them
 * later.
 */
#include "base/FieldList.h"

#include "base/Blanks.h"
#include "base/Escapes.h"
#include "base/QuotedString.h"
#include "base/Writer.h"

namespace nimbrel::config {

// A failure leaves position_ unmoved, so calling again reports the same error.
Result<std::optional<std::string_view>> FieldList::next() noexcept {
  if (position_ >= text_.size()) return std::nullopt;
  const std::size_t start = position_;
  bool quoted = false;
  std::size_t index = start;
  while (index < text_.size()) {
    const char c = text_[index];
    // An escape is stepped over whole, so an escaped quote does not toggle the quoting; parseOne
    // has already advanced the index.
    if (c == '\\') {
      const auto escape = escapes::parseOne(text_, index);
      if (!escape) return fail(escape.error().unfinished ? Error::UnfinishedEscape : Error::IllegalEscape);
      continue;
    }
    if (c == ',' && !quoted) break;
    if (c == '"') quoted = !quoted;
    ++index;
  }
  if (quoted) return fail(Error::UnclosedQuote);
  // Without a comma this lands one past the size, which the >= check above accepts.
  position_ = index + 1;
  return text_.substr(start, index - start);
}

std::optional<Field> splitField(std::string_view field) noexcept {
  const std::size_t colon = field.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  return Field{trimBlanks(field.substr(0, colon)), trimBlanks(field.substr(colon + 1))};
}

Result<std::string_view> decodeValue(std::string_view value, Allocator& allocator) noexcept {
  if (!isQuoted(value)) return value;
  // Decoding never lengthens a text.
  auto* const buffer = static_cast<char*>(allocator.allocate(value.size() + 1, 1));
  if (buffer == nullptr) return fail(Error::OutOfMemory);
  // The writer gets one byte less than was allocated, which keeps room for the terminator.
  input::SpanWriter decoded({buffer, value.size()});
  if (!QuotedString::decode(decoded, value)) return fail(Error::InvalidValue);
  buffer[decoded.written().size()] = '\0';
  return decoded.written();
}

}  // namespace nimbrel::config
