/*
 * Turns language tags and POSIX names into the values of LANG and LANGUAGE, writing into fixed
 * buffers through a running count of bytes. hasRoom and append check the space before each write,
 * so running out ends in NoSpaceLeft and never in a write past the end. buildLanguageList sends
 * each entry through fixChineseLocale first and canonicalizes the ones that gives no name for.
 */
#include "platform/LocaleNames.h"

#include <algorithm>

#include "base/Utf8.h"
#include "platform/log/Log.h"

namespace nimbrel::platform {

namespace {

constexpr std::string_view utf8Codeset = ".UTF-8";
// A view of one byte, the literal's own NUL, which append can then write like any other text.
constexpr std::string_view terminator{"", 1};

// The first `-`-separated part of `text`, which loses it and its separator.
std::string_view takeSubtag(std::string_view& text) noexcept {
  // Without a "-" the whole text is the part: "zh-Hans" yields "zh", then "Hans", then empty
  // parts.
  const std::size_t end = std::min(text.find('-'), text.size());
  const std::string_view part = text.substr(0, end);
  text.remove_prefix(std::min(end + 1, text.size()));
  return part;
}

bool hasRoom(std::span<char> list, std::size_t written, std::size_t needed) noexcept {
  // written never exceeds the size, so the difference cannot wrap.
  return list.size() - written >= needed;
}

// Appends `text` at `written` when `needed` bytes (at least its size) are free.
bool append(std::span<char> list, std::size_t& written, std::string_view text, std::size_t needed) noexcept {
  if (!hasRoom(list, written, needed)) return false;
  text.copy(list.data() + written, text.size());
  written += text.size();
  return true;
}

}  // namespace

std::optional<LanguageAndCountry> languageAndCountry(std::string_view name) noexcept {
  // Cutting the codeset and modifier first leaves "C" of "C.UTF-8", which has no "_" and so gives
  // nothing.
  name = name.substr(0, std::min(name.find_first_of(".@"), name.size()));
  const std::size_t separator = name.find('_');
  if (separator == std::string_view::npos) return std::nullopt;
  const LanguageAndCountry parts{name.substr(0, separator), name.substr(separator + 1)};
  if (parts.language.empty() || parts.country.empty()) return std::nullopt;
  return parts;
}

Result<std::string_view> formatSystemLocale(LanguageAndCountry parts, std::span<char, langCapacity> buffer) noexcept {
  std::size_t written = 0;
  // The chain stops at the first piece that does not fit. The NUL goes through append too, so
  // success means that it is in place.
  const bool fits = append(buffer, written, parts.language, parts.language.size()) &&
                    append(buffer, written, "_", 1) && append(buffer, written, parts.country, parts.country.size()) &&
                    append(buffer, written, utf8Codeset, utf8Codeset.size()) && append(buffer, written, terminator, 1);
  if (!fits) return std::unexpected(Error::NoSpaceLeft);
  // written counts the NUL, which the returned view leaves out.
  return std::string_view(buffer.data(), written - 1);
}

std::optional<std::string_view> fixChineseLocale(std::string_view tag) noexcept {
  if (takeSubtag(tag) != "zh") return std::nullopt;
  const std::string_view script = takeSubtag(tag);
  const std::string_view region = takeSubtag(tag);
  if (script.empty() || region.empty()) return std::nullopt;
  // Any region but SG gives the mainland name, so "zh-Hans-TW" becomes "zh_CN".
  if (script == "Hans") return region == "SG" ? "zh_SG" : "zh_CN";
  if (script == "Hant") {
    if (region == "MO") return "zh_MO";
    if (region == "HK") return "zh_HK";
    return "zh_TW";
  }
  return std::nullopt;
}

std::size_t canonicalizeLocaleName(std::span<char> name) noexcept {
  std::size_t length = 0;
  // Only the NUL ends the loop, so the caller must have written one.
  for (; name[length] != '\0'; ++length) {
    // The list gives each entry its own codeset, which a modifier would have to follow.
    if (name[length] == '.' || name[length] == '@') {
      name[length] = '\0';
      break;
    }
    if (name[length] == '-') name[length] = '_';
  }
  return length;
}

Result<std::size_t> buildLanguageList(std::string_view preferred, std::span<char, languageListCapacity> list) noexcept {
  std::size_t written = 0;
  while (!preferred.empty()) {
    const std::size_t end = std::min(preferred.find(':'), preferred.size());
    const std::string_view entry = preferred.substr(0, end);
    preferred.remove_prefix(std::min(end + 1, preferred.size()));
    if (entry.empty()) continue;
    // The capacity includes a NUL, so the longest entry taken is 254 bytes.
    if (entry.size() >= preferredLanguageCapacity || !unicode::isValidUtf8(entry)) {
      log(Level::warning, "os_locale", "failed to convert a preferred language to UTF-8");
      continue;
    }
    // Written only once the next entry has passed the checks, so skipped entries leave no stray
    // ":" behind.
    if (written > 0 && !append(list, written, ":", 1)) return std::unexpected(Error::NoSpaceLeft);
    if (const auto chinese = fixChineseLocale(entry)) {
      if (!append(list, written, *chinese, chinese->size() + 1)) return std::unexpected(Error::NoSpaceLeft);
    } else {
      // A short entry still asks for 16 bytes: "en" is refused with 12 left.
      if (!hasRoom(list, written, canonicalizingRoom(entry.size()))) return std::unexpected(Error::NoSpaceLeft);
      entry.copy(list.data() + written, entry.size());
      list[written + entry.size()] = '\0';
      // Adds the length after rewriting, so "en_GB.UTF-8" counts 5 bytes and the codeset appended
      // next overwrites its old tail.
      written += canonicalizeLocaleName(list.subspan(written));
    }
    if (!append(list, written, utf8Codeset, utf8Codeset.size())) return std::unexpected(Error::NoSpaceLeft);
  }
  if (written == 0) return 0;
  if (!hasRoom(list, written, 1)) return std::unexpected(Error::NoSpaceLeft);
  list[written] = '\0';
  return written;
}

}  // namespace nimbrel::platform
