/*
 * Lists, in one pass, the UTF-16 positions where a secret's name may begin. The text is cut into
 * runs of name characters; an all-ASCII run without an anchor word is dropped, and a kept run
 * gives its start and each later place that does not follow an ASCII word character. A listed
 * place is only a candidate and need not begin a match.
 */
#include "agent/safety/secrets/SecretNameStarts.h"

#include <algorithm>
#include <array>

namespace vorlix {
namespace {

bool isAsciiWordCharacter(char16_t unit) {
  return (unit >= u'a' && unit <= u'z') || (unit >= u'A' && unit <= u'Z') || (unit >= u'0' && unit <= u'9') ||
         unit == u'_';
}

// Works on single units, so both halves of a surrogate pair count as name characters.
bool isNameCharacter(char16_t unit) { return isAsciiWordCharacter(unit) || unit == u'-' || unit > 0x7F; }

char16_t asciiLower(char16_t unit) { return unit >= u'A' && unit <= u'Z' ? static_cast<char16_t>(unit + 32) : unit; }

constexpr std::array<std::u16string_view, 4> anchors{u"passw", u"secret", u"token", u"key"};

bool mayHoldSecretWord(std::u16string_view name) {
  if (std::ranges::any_of(name, [](char16_t unit) { return unit > 0x7F; })) return true;
  return std::ranges::any_of(anchors, [&](std::u16string_view anchor) {
    return std::ranges::search(name, anchor, {}, asciiLower).begin() != name.end();
  });
}

}  // namespace

std::vector<std::int32_t> secretNameStarts(std::u16string_view text) {
  std::vector<std::int32_t> starts;
  std::size_t at = 0;
  while (at < text.size()) {
    if (!isNameCharacter(text[at]) || (at > 0 && isAsciiWordCharacter(text[at - 1]))) {
      ++at;
      continue;
    }
    std::size_t end = at;
    while (end < text.size() && isNameCharacter(text[end])) ++end;
    const std::u16string_view name = text.substr(at, end - at);
    if (mayHoldSecretWord(name)) {
      // A match may also begin after a hyphen or a character outside ASCII
      // inside the name.
      for (std::size_t start = at; start < end; ++start) {
        // "my-api_key" gives 0 and 3: the hyphen opens a new start, the underscore does not.
        if (start == at || !isAsciiWordCharacter(text[start - 1])) starts.push_back(static_cast<std::int32_t>(start));
      }
    }
    at = end;
  }
  return starts;
}

}  // namespace vorlix
