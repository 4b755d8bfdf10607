#pragma once

// The formatter fuzzer's spelled form: each input byte chooses one of the
// words the VT round-trip tests print, so that the fuzzer recombines what
// those tests check.

#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

namespace nimbrel::fuzzing {

// What a word does to the character sets, or that it prints code points
// beyond Latin-1, which a translating set turns into spaces of their own
// width that no text can bring back: such words are left out while one is
// invoked.
enum class WordEffect : std::uint8_t { none, beyond_latin1, g0_special, g0_ascii, g1_special, invoke_g1, invoke_g0 };

struct Word {
  std::string_view text;  // each "%" takes the next input byte as a decimal number
  WordEffect effect = WordEffect::none;
};

inline constexpr Word round_trip_words[] = {
    {"hello"}, {"world"}, {" "}, {"x"}, {"abcdefghijklmnopqrstuvwxyz"}, {"\r\n"}, {"\n"}, {"  indented"},
    {"\x1b[1m"}, {"\x1b[0m"}, {"\x1b[3;4m"}, {"\x1b[38;5;%m"}, {"\x1b[48;2;%;%;3m"}, {"\x1b[4:3m"},
    {"\x1b[58;5;%m"}, {"\x1b[7;9;2m"}, {"\x1b[22;27m"}, {"\x1b[32m"}, {"\x1b[44m"}, {"\x1b[41m"},
    {"\x1b[48;5;%m"}, {"\x1b[1;35m"},
    {"\xE4\xB8\xAD\xE6\x96\x87", WordEffect::beyond_latin1},
    {"\xF0\x9F\x98\x80", WordEffect::beyond_latin1},
    {"e\xCC\x81", WordEffect::beyond_latin1},
    {"\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD", WordEffect::beyond_latin1},
    {"\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9", WordEffect::beyond_latin1},
    {"a\xCC\x81\xCC\x82", WordEffect::beyond_latin1},
    {"\x1b[%C"}, {"\x1b[%;%H"}, {"\x1b[%H"}, {"\x1b[K"},
    {"\x1b[1\"q"},
    {"\x1b(0", WordEffect::g0_special}, {"\x1b(B", WordEffect::g0_ascii}, {"lqk"},
    {"\x1b)0", WordEffect::g1_special}, {"\x0e", WordEffect::invoke_g1}, {"\x0f", WordEffect::invoke_g0},
    {"\x1b[%;%r"}, {"\x1b[r"}, {"\x1b[%S"}, {"\x1b[%T"}, {"\x1b[T"}, {"\x1b[S"},
};

// Whether the set invoked into GL translates; G0 and G1 start untranslated.
class Translation {
 public:
  // False for a word to leave out.
  bool take(WordEffect effect) {
    switch (effect) {
      case WordEffect::none:
        return true;
      case WordEffect::beyond_latin1:
        return !(g1_invoked_ ? g1_ : g0_);
      case WordEffect::g0_special:
      case WordEffect::g0_ascii:
        g0_ = effect == WordEffect::g0_special;
        return true;
      case WordEffect::g1_special:
        g1_ = true;
        return true;
      case WordEffect::invoke_g1:
      case WordEffect::invoke_g0:
        g1_invoked_ = effect == WordEffect::invoke_g1;
        return true;
    }
    return true;
  }

 private:
  bool g0_ = false;
  bool g1_ = false;
  bool g1_invoked_ = false;
};

// The text the input bytes spell.
inline std::string spell(std::string_view bytes) {
  std::string text;
  Translation translation;
  for (std::size_t at = 0; at < bytes.size();) {
    const Word& word = round_trip_words[std::uint8_t(bytes[at++]) % std::size(round_trip_words)];
    if (!translation.take(word.effect)) continue;
    for (const char c : word.text) {
      if (c != '%') {
        text += c;
      } else if (at < bytes.size()) {
        text += std::to_string(std::uint8_t(bytes[at++]));
      }
    }
  }
  return text;
}

}  // namespace nimbrel::fuzzing
