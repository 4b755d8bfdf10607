#pragma once

// For tests of a lookup by name: the names near the real ones, and random
// strings, to compare the lookup with a plain scan.

#include <random>
#include <string>
#include <string_view>

namespace nimbrel::help::testing {

// Calls `check` with every prefix of each name and every name with one byte
// changed, cut or added, the bytes drawn from a set that includes NUL, 0xff
// and the separators.
template <class Names, class Check>
void forEachNearName(const Names& names, Check check) {
  constexpr std::string_view replacements("az-_A\0\xff:", 8);
  for (const std::string_view original : names) {
    const std::string name(original);
    for (std::size_t at = 0; at <= name.size(); ++at) {
      check(name.substr(0, at));
      for (const char added : replacements) check(std::string(name).insert(at, 1, added));
      if (at == name.size()) continue;
      check(std::string(name).erase(at, 1));
      for (const char replacement : replacements) {
        std::string changed = name;
        changed[at] = replacement;
        check(changed);
      }
    }
  }
}

// Calls `check` with 20,000 seeded random strings of up to `max_length`
// bytes: half of any bytes, half from `alphabet`.
template <class Check>
void forEachRandomName(std::string_view alphabet, std::size_t max_length, Check check) {
  std::mt19937 random(69);
  std::uniform_int_distribution<std::size_t> length(0, max_length);
  std::uniform_int_distribution<std::size_t> letter(0, alphabet.size() - 1);
  std::uniform_int_distribution<int> byte(0, 255);
  for (int round = 0; round < 20000; ++round) {
    std::string name(length(random), '\0');
    const bool any_byte = round % 2 == 0;
    for (char& c : name) c = any_byte ? char(byte(random)) : alphabet[letter(random)];
    check(name);
  }
}

}  // namespace nimbrel::help::testing
