/*
 * Reads input settings into a list of raw texts and paths and writes them back with their kind in
 * front. A text is checked for bad escapes, classified by the word before its first colon, copied
 * into the arena and only then appended, so a failure leaves the list as it was.
 */
#include "config/Input.h"

#include "base/Blanks.h"
#include "base/Escapes.h"
#include "base/Utf8.h"

namespace nimbrel::config {

namespace {

// Indexed by Input::Kind, so the order must follow the enumerators.
constexpr std::string_view kind_names[] = {"raw", "path"};

// Fails as decoding the escapes would; the text itself is kept as written.
Result<void> checkEscapes(std::string_view text) {
  // The loop relies on parseOne moving index past the escape it read; the search then resumes
  // behind it, and an escaped backslash isn't taken as the start of another escape.
  for (std::size_t index = text.find('\\'); index != std::string_view::npos; index = text.find('\\', index)) {
    const auto value = escapes::parseOne(text, index);
    if (!value) return fail(Error::InvalidString);
    if (unicode::isSurrogate(*value)) return fail(Error::Utf8CannotEncodeSurrogateHalf);
  }
  return {};
}

// An unknown word keeps the whole text as raw: "a:b" stays "a:b". Only the word is trimmed, so "
// path : x" is a path with the text " x", and "raw" without a colon is an empty raw text.
Input classify(std::string_view text) {
  const std::size_t colon = text.find(':');
  const std::string_view word = trimBlanks(text.substr(0, colon));
  const std::string_view rest = colon == std::string_view::npos ? "" : text.substr(colon + 1);
  if (word == kind_names[int(Input::Kind::path)]) return {Input::Kind::path, rest};
  if (word == kind_names[int(Input::Kind::raw)]) return {Input::Kind::raw, rest};
  return {Input::Kind::raw, text};
}

}  // namespace

Result<void> Input::parse(ArenaArray<Input>& list, Arena& arena, std::optional<std::string_view> text) noexcept {
  if (!text) return fail(Error::ValueRequired);
  // Only a truly empty text clears the list; a single space is added as raw input.
  if (text->empty()) {
    list.clear();
    return {};
  }
  TRY(checkEscapes(*text));
  Input entry = classify(*text);
  // Until here entry.text points into the caller's text, which may not last as long as the list.
  entry.text = TRY(copyText(arena, entry.text));
  return list.append(arena, entry);
}

Result<void> Input::format(input::Writer& out) const noexcept {
  // The kind is written even for raw, so a raw text "path:x" becomes "raw:path:x" and is not read
  // back as a path.
  TRY(out.write(kind_names[int(kind)]));
  TRY(out.write(":"));
  return out.write(text);
}

}  // namespace nimbrel::config
