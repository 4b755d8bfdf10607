#pragma once

// A short identifier made of a name: its diacritics removed, then only its
// ASCII letters and digits, lower-cased.

#include <optional>
#include <string>
#include <string_view>

namespace vorlix {

// "Café Déjà 2" → "cafedeja2"; none when no letter or digit is left.
std::optional<std::string> slugifyName(std::string_view name);

}  // namespace vorlix
