#pragma once

// The locale names the process hands its children in LANG and LANGUAGE,
// built in fixed buffers from the system's settings: no allocation, and a
// value that does not fit is refused rather than cut.

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "base/Error.h"

namespace nimbrel::platform {

// LANG's value with its terminating NUL.
inline constexpr std::size_t langCapacity = 128;
// One preferred language with its terminating NUL.
inline constexpr std::size_t preferredLanguageCapacity = 255;
// LANGUAGE's value with its terminating NUL.
inline constexpr std::size_t languageListCapacity = 1024;

struct LanguageAndCountry {
  std::string_view language;
  std::string_view country;
};

// The language and country of a POSIX locale name such as "en_GB.UTF-8" or
// "de_AT@euro"; nothing when either is missing, as in "C.UTF-8".
[[nodiscard]] std::optional<LanguageAndCountry> languageAndCountry(std::string_view name) noexcept;

// Language, "_", country and ".UTF-8", NUL-terminated in `buffer`; the text
// without its NUL. NoSpaceLeft when it does not fit.
[[nodiscard]] Result<std::string_view> formatSystemLocale(LanguageAndCountry parts,
                                                          std::span<char, langCapacity> buffer) noexcept;

// The locale name of a Chinese language tag "zh-<script>-<region>", whose
// script decides more than its region does; nothing for any other tag.
[[nodiscard]] std::optional<std::string_view> fixChineseLocale(std::string_view tag) noexcept;

// The room canonicalising a name of `length` bytes in place needs.
constexpr std::size_t canonicalizingRoom(std::size_t length) noexcept {
  return length + 1 > 16 ? length + 1 : 16;
}

// Rewrites the NUL-terminated language tag or POSIX locale name at the start
// of `name` into a POSIX locale name without codeset or modifier ("en-GB" and
// "en_GB.UTF-8" become "en_GB"), in place; its new length. The name never
// grows. `name` must hold canonicalizingRoom(its length) bytes.
std::size_t canonicalizeLocaleName(std::span<char> name) noexcept;

// Builds LANGUAGE's value from the ":"-separated preferred languages, each
// as a locale name followed by ".UTF-8", NUL-terminated in `list`; its length,
// 0 when no entry was usable. An entry that is not UTF-8 of at most 254 bytes
// is skipped with a warning; empty entries are ignored. NoSpaceLeft when the
// list does not fit.
[[nodiscard]] Result<std::size_t> buildLanguageList(std::string_view preferred,
                                                    std::span<char, languageListCapacity> list) noexcept;

}  // namespace nimbrel::platform
