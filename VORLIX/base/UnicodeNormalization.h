#pragma once

// Unicode canonical composition (NFC) of UTF-8 text, so that a decomposed
// "é" and a precomposed one compare equal.

#include <string>
#include <string_view>

namespace vorlix {

// The text unchanged when ICU cannot normalise it.
std::string nfc(std::string_view text);

}  // namespace vorlix
