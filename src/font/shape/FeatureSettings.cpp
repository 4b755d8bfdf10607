/*
 * Reads font feature settings out of texts and appends them to the caller's array. For each text,
 * the loop starts a new reader at the current byte and asks it for one setting. On success the
 * reader stands on a comma or at the end of the text; on failure it may stand anywhere, so the
 * loop looks for the next comma itself and logs the bytes it passes over.
 */
#include "font/shape/FeatureSettings.h"

#include <limits>
#include <optional>

#include "platform/log/Log.h"

namespace nimbrel::font::shape {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isQuote(char c) { return c == '"' || c == '\''; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c, char lower) { return c == lower || c == lower - ('a' - 'A'); }

// Reads one setting of a text from `at`, leaving `at` on the byte that ended
// it: the comma, the end, or the byte that made it unreadable.
class SettingReader {
 public:
  SettingReader(std::string_view text, std::size_t at) : text_(text), at_(at) {}

  std::optional<Feature> read() {
    while (!atEnd() && isBlank(peek())) ++at_;
    if (atEnd() || peek() == ',') return std::nullopt;
    std::optional<std::uint32_t> sign;
    if (peek() == '+' || peek() == '-') {
      sign = peek() == '+' ? 1 : 0;
      ++at_;
    }
    Feature feature;
    // Quotes are dropped wherever they stand before the fourth tag byte, while blanks count as tag
    // bytes. A closing quote is still unread here and falls to the value step below.
    for (std::size_t collected = 0; collected < feature.tag.size();) {
      if (atEnd() || peek() == ',') return std::nullopt;
      if (!isQuote(peek())) feature.tag[collected++] = peek();
      ++at_;
    }
    // A sign already gives the value, so only blanks and quotes may follow it: "+feat on" is
    // rejected.
    const std::optional<std::uint32_t> value = sign ? readAfterSign(*sign) : readValue();
    if (!value) return std::nullopt;
    feature.value = *value;
    return feature;
  }

  std::size_t at() const { return at_; }

 private:
  bool atEnd() const { return at_ == text_.size(); }
  bool atSettingEnd() const { return atEnd() || peek() == ','; }
  char peek() const { return text_[at_]; }

  std::optional<std::uint32_t> readAfterSign(std::uint32_t value) {
    while (!atEnd() && (isBlank(peek()) || isQuote(peek()))) ++at_;
    return atSettingEnd() ? std::optional(value) : std::nullopt;
  }

  std::optional<std::uint32_t> readValue() {
    while (!atEnd() && (isBlank(peek()) || isQuote(peek()) || peek() == '=')) ++at_;
    // A bare tag means on.
    if (atSettingEnd()) return 1;
    if (isLetter(peek(), 'o')) return readWord();
    if (isDigit(peek())) return readNumber();
    return std::nullopt;
  }

  // "on" or "off", in any case, then blanks only.
  std::optional<std::uint32_t> readWord() {
    ++at_;
    std::optional<std::uint32_t> value;
    if (!atEnd() && isLetter(peek(), 'n')) {
      ++at_;
      value = 1;
    } else if (!atEnd() && isLetter(peek(), 'f')) {
      ++at_;
      if (atEnd() || !isLetter(peek(), 'f')) return std::nullopt;
      ++at_;
      value = 0;
    } else {
      return std::nullopt;
    }
    while (!atEnd() && isBlank(peek())) ++at_;
    return atSettingEnd() ? value : std::nullopt;
  }

  std::optional<std::uint32_t> readNumber() {
    std::uint64_t value = 0;
    // Digits must run right up to the comma or the end, so "feat 3 ," is rejected although "feat
    // on ," is accepted.
    for (; !atSettingEnd(); ++at_) {
      if (!isDigit(peek())) return std::nullopt;
      value = value * 10 + std::uint64_t(peek() - '0');
      // Testing after each digit keeps the 64-bit sum from overflowing, however many digits
      // follow.
      if (value > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
    }
    return std::uint32_t(value);
  }

  std::string_view text_;
  std::size_t at_;
};

}  // namespace

Result<void> parseFeatureSettings(Allocator& allocator, std::span<const std::string_view> texts,
                                  GrowableArray<Feature>& features) noexcept {
  for (const std::string_view text : texts) {
    std::size_t at = 0;
    while (at < text.size()) {
      const std::size_t start = at;
      SettingReader reader(text, at);
      const std::optional<Feature> feature = reader.read();
      // A rejected setting runs to the next comma, which it takes with it.
      const std::size_t comma = feature ? reader.at() : text.find(',', reader.at());
      // After an accepted last setting this is one past the end, which still ends the loop.
      at = comma == std::string_view::npos ? text.size() : comma + 1;
      if (feature) {
        TRY(features.append(allocator, *feature));
      } else {
        log(Level::warning, "font_shaper", "failed to parse font feature setting: \"{}\"",
            text.substr(start, at - start));
      }
    }
  }
  return {};
}

}  // namespace nimbrel::font::shape
