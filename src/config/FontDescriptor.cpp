/*
 * Hashes a font request and compares two requests by the same rules. The feed helpers turn fields
 * into bytes for the hasher, and truncated brings variation values to integers for both the hash
 * and the comparison. A field added to one of the two methods belongs in the other as well, or
 * equal requests could hash apart.
 */
#include "config/FontDescriptor.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

namespace nimbrel::font::discovery {

namespace {

template <class T>
void feed(Wyhash& hasher, T value) {
  // The value's bytes are fed straight from memory, so the hash depends on the byte order.
  static_assert(std::endian::native == std::endian::little);
  hasher.update({reinterpret_cast<const std::uint8_t*>(&value), sizeof value});
}

// For an optional text this overload is preferred to the template, which would feed the object's
// own bytes, pointer included, instead of the characters.
void feed(Wyhash& hasher, const std::optional<std::string_view>& text) {
  if (!text) return;
  hasher.update({reinterpret_cast<const std::uint8_t*>(text->data()), text->size()});
  feed(hasher, std::uint64_t(text->size()));
}

// Toward zero; a value past the range takes its nearest end, and
// not-a-number 0, where a bare conversion would be undefined.
std::int64_t truncated(double value) {
  constexpr double limit = 9223372036854775808.0;  // 2^63
  if (std::isnan(value)) return 0;
  // 2^63 itself is one past the largest integer, hence >= here; -2^63 still fits, hence < below.
  if (value >= limit) return std::numeric_limits<std::int64_t>::max();
  if (value < -limit) return std::numeric_limits<std::int64_t>::min();
  return std::int64_t(value);
}

}  // namespace

void Descriptor::hash(Wyhash& hasher) const noexcept {
  feed(hasher, family);
  feed(hasher, style);
  feed(hasher, codepoint);
  feed(hasher, std::bit_cast<std::uint32_t>(size));
  feed(hasher, std::uint8_t(bold));
  feed(hasher, std::uint8_t(italic));
  feed(hasher, std::uint8_t(monospace));
  feed(hasher, std::uint64_t(variations.size()));
  for (const config::FontVariation& variation : variations) {
    feed(hasher, variation.id);
    feed(hasher, truncated(variation.value));
  }
}

// Differs from ==, which compares numbers as numbers: 400.25 and 400.75 are the same request but
// not equal, while sizes 0 and -0 are equal but not the same request.
bool Descriptor::sameRequest(const Descriptor& other) const noexcept {
  return family == other.family && style == other.style && codepoint == other.codepoint &&
         std::bit_cast<std::uint32_t>(size) == std::bit_cast<std::uint32_t>(other.size) && bold == other.bold &&
         italic == other.italic && monospace == other.monospace &&
         std::ranges::equal(variations, other.variations, [](const auto& a, const auto& b) {
           return a.id == b.id && truncated(a.value) == truncated(b.value);
         });
}

}  // namespace nimbrel::font::discovery
