/*
 * Finds a settings file under a folder, loads it whole into the caller's buffer and picks LANG and
 * LANGUAGE out of its lines. readLocaleSettings builds each candidate path, passes it to readWhole
 * and parses the first text it gets. Trimming and unquoting only narrow views, so nothing is
 * copied and the results hold only while the buffer stays unchanged.
 */
#include "platform/LocaleSettings.h"

#include <algorithm>

#include <fmt/core.h>

#include "platform/File.h"

namespace nimbrel::platform {

namespace {

constexpr std::string_view settingsBlanks = " \t\r";

std::string_view trimmed(std::string_view text) noexcept {
  const std::size_t first = text.find_first_not_of(settingsBlanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(settingsBlanks) - first + 1);
}

std::string_view unquoted(std::string_view value) noexcept {
  // The size check keeps a lone quote from serving as both opening and closing mark. Marks that
  // differ, as in `"de'`, are left in the value.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

// The whole file at `path` in `buffer`; nothing when it cannot be read or is larger.
std::optional<std::string_view> readWhole(std::string_view path, std::span<char> buffer) noexcept {
  auto file = File::openForReading(path);
  if (!file) return std::nullopt;
  std::size_t filled = 0;
  while (filled < buffer.size()) {
    const auto got = file->read(buffer.subspan(filled));
    if (!got) return std::nullopt;
    if (*got == 0) return std::string_view(buffer.data(), filled);
    filled += *got;
  }
  // The buffer is full, so one more byte is asked for: end of file means the text fitted exactly,
  // a byte means it was cut short.
  char beyond;
  const auto more = file->read({&beyond, 1});
  if (!more || *more != 0) return std::nullopt;
  return std::string_view(buffer.data(), filled);
}

}  // namespace

LocaleSettings parseLocaleSettings(std::string_view text) noexcept {
  LocaleSettings settings;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    const std::string_view line = trimmed(text.substr(0, end));
    // Steps over the newline as well. A last line without one has `end` equal to the size, and the
    // clamp keeps the step within the text.
    text.remove_prefix(std::min(end + 1, text.size()));
    const std::size_t equals = line.find('=');
    if (line.starts_with('#') || equals == std::string_view::npos) continue;
    const std::string_view name = line.substr(0, equals);
    const std::string_view value = unquoted(trimmed(line.substr(equals + 1)));
    // The name is compared untrimmed, so `LANG =de` sets nothing, while `LANG=` sets an empty
    // value rather than leaving it absent.
    if (name == "LANG") settings.lang = value;
    if (name == "LANGUAGE") settings.language = value;
  }
  return settings;
}

LocaleSettings readLocaleSettings(std::string_view folder, std::span<char> buffer) noexcept {
  for (const std::string_view file : {"locale.conf", "default/locale"}) {
    char path[4096];
    const auto formatted = fmt::format_to_n(path, sizeof path, "{}/{}", folder, file);
    // format_to_n returns the full length even when it had to cut the output, so a path that did
    // not fit is caught here.
    if (formatted.size >= sizeof path) return {};
    const auto text = readWhole({path, formatted.size}, buffer);
    // A file that was read ends the search even if it assigns neither name.
    if (text) return parseLocaleSettings(*text);
  }
  return {};
}

}  // namespace nimbrel::platform
