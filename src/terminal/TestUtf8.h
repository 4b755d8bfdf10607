#pragma once

// For tests: UTF-8 decoding with U+FFFD for each maximal ill-formed subpart,
// judged by the C library rather than by our tables. A sequence is a
// character when mbrtowc (C.UTF-8) decodes it whole; it may still become one
// when it is a proper prefix of wcrtomb's encoding of some code point. Also a
// source of random bytes that are mostly almost UTF-8.

#include <clocale>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <locale.h>
#include <random>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace nimbrel::terminal {

class LibcUtf8 {
 public:
  struct Unit {
    char32_t codepoint;  // U+FFFD for an ill-formed subpart
    std::size_t length;
    bool unfinished;  // a proper prefix of a character, cut by the end of the input
  };

  LibcUtf8() : locale_(newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr)) {
    const ThreadLocale in_utf8(locale_);
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
      char bytes[MB_LEN_MAX];
      std::mbstate_t state{};
      const std::size_t length = std::wcrtomb(bytes, wchar_t(c), &state);
      if (length == std::size_t(-1)) continue;
      for (std::size_t n = 1; n < length; ++n) prefixes_.insert(std::string(bytes, n));
    }
  }
  ~LibcUtf8() { freelocale(locale_); }
  LibcUtf8(const LibcUtf8&) = delete;
  LibcUtf8& operator=(const LibcUtf8&) = delete;

  std::vector<Unit> units(std::string_view bytes) const {
    const ThreadLocale in_utf8(locale_);
    std::vector<Unit> out;
    for (std::size_t i = 0; i < bytes.size();) {
      const Unit unit = unitAt(bytes.substr(i));
      out.push_back(unit);
      i += unit.length;
    }
    return out;
  }

  // Every unit's code point, an unfinished one at the end included.
  std::u32string decode(std::string_view bytes) const {
    std::u32string out;
    for (const Unit& unit : units(bytes)) out += unit.codepoint;
    return out;
  }

 private:
  class ThreadLocale {
   public:
    explicit ThreadLocale(locale_t locale) : previous_(uselocale(locale)) {}
    ~ThreadLocale() { uselocale(previous_); }

   private:
    locale_t previous_;
  };

  Unit unitAt(std::string_view bytes) const {
    for (std::size_t n = 1;; ++n) {
      wchar_t c = 0;
      std::mbstate_t state{};
      const std::size_t result = std::mbrtowc(&c, bytes.data(), n, &state);
      if (result == n || (result == 0 && n == 1)) return {char32_t(c), n, false};
      if (!prefixes_.contains(std::string(bytes.substr(0, n)))) return {0xFFFD, n > 1 ? n - 1 : 1, false};
      if (n == bytes.size()) return {0xFFFD, n, true};
    }
  }

  locale_t locale_;
  std::unordered_set<std::string> prefixes_;
};

// Random bytes: whole characters of every length, and pieces that break them.
inline std::string randomAlmostUtf8(std::mt19937& random, std::size_t pieces, bool with_esc) {
  static constexpr std::uint8_t edges[] = {0x00, 0x0A, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0, 0xC1,
                                           0xC2, 0xDF, 0xE0, 0xE1, 0xEC, 0xED, 0xEE, 0xEF, 0xF0, 0xF1, 0xF3,
                                           0xF4, 0xF5, 0xF8, 0xFE, 0xFF};
  const auto below = [&](std::uint32_t n) { return std::uniform_int_distribution<std::uint32_t>(0, n - 1)(random); };
  std::string out;
  for (std::size_t i = 0; i < pieces; ++i) {
    const std::uint32_t kind = below(with_esc ? 10 : 9);
    if (kind < 3) {
      out += char(0x20 + below(0x5F));
    } else if (kind < 7) {
      static constexpr char32_t limits[] = {0x80, 0x800, 0x10000, 0x110000};
      const std::uint32_t length = 1 + below(4);
      char32_t c = length == 1 ? below(0x80) : limits[length - 2] + below(limits[length - 1] - limits[length - 2]);
      if (c >= 0xD800 && c < 0xE000) c -= 0x1000;
      if (c == 0x1B && !with_esc) c = 0x1C;
      std::string encoded;
      if (c < 0x80) {
        encoded = {char(c)};
      } else if (c < 0x800) {
        encoded = {char(0xC0 | c >> 6), char(0x80 | (c & 0x3F))};
      } else if (c < 0x10000) {
        encoded = {char(0xE0 | c >> 12), char(0x80 | (c >> 6 & 0x3F)), char(0x80 | (c & 0x3F))};
      } else {
        encoded = {char(0xF0 | c >> 18), char(0x80 | (c >> 12 & 0x3F)), char(0x80 | (c >> 6 & 0x3F)),
                   char(0x80 | (c & 0x3F))};
      }
      // Now and then a character loses its end.
      if (encoded.size() > 1 && below(6) == 0) encoded.resize(1 + below(std::uint32_t(encoded.size() - 1)));
      out += encoded;
    } else if (kind < 9) {
      out += char(edges[below(std::size(edges))]);
    } else {
      out += '\x1b';
    }
  }
  return out;
}

}  // namespace nimbrel::terminal
