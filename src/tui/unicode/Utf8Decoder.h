#pragma once

// Strict UTF-8 decoding of a byte view, one code point per call. Every
// ill-formed sequence gives one U+FFFD per maximal ill-formed subpart, as
// Unicode recommends: a byte that breaks a sequence is not consumed with it,
// so C3 41 gives U+FFFD and then "A".

#include <cstddef>
#include <optional>
#include <string_view>

namespace nimbrel::tui::unicode {

class Utf8Decoder {
 public:
  explicit Utf8Decoder(std::string_view bytes) noexcept : bytes_(bytes) {}

  // The next code point, or nothing at the end; advances past the bytes used.
  [[nodiscard]] std::optional<char32_t> next() noexcept;

  // The index of the next byte to read.
  std::size_t position() const noexcept { return position_; }

 private:
  std::string_view bytes_;
  std::size_t position_ = 0;
};

}  // namespace nimbrel::tui::unicode
