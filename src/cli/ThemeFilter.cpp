/*
 * Decides which themes the browser lists and where the selection lands afterwards. filterThemes
 * takes the search text and the brightness filter from the state, classifies themes on first need
 * by loading their files, and rebuilds the list of indexes into the themes. A hash of that list,
 * taken before and after, tells whether the selection and the scroll position have to be worked
 * out again.
 */
#include <algorithm>
#include <cstring>
#include <optional>

#include "base/Wyhash.h"
#include "cli/ThemePreview.h"
#include "config/Config.h"

namespace nimbrel::cli::listThemes {
namespace {

// Rows a list shows before the selection's distance from the top matters.
constexpr std::size_t rows_kept_at_top = 10;

// Bytes outside A to Z pass unchanged, so the bytes of a UTF-8 letter such as é stay intact and
// must match exactly.
char folded(char byte) noexcept { return byte >= 'A' && byte <= 'Z' ? char(byte - 'A' + 'a') : byte; }

// Depends on both the indexes and their order. Each index is fed low byte first as eight bytes,
// whatever the machine's own byte order.
std::uint64_t hashOf(const GrowableArray<std::size_t>& filtered) noexcept {
  Wyhash hash;
  for (const std::size_t index : filtered) {
    std::uint8_t bytes[8];
    for (unsigned i = 0; i < 8; ++i) bytes[i] = std::uint8_t(std::uint64_t(index) >> (8 * i));
    hash.update(bytes);
  }
  return hash.final();
}

// `word` (already folded) in `name` as a subsequence, ASCII letters folded.
bool holdsInOrder(std::string_view name, std::string_view word) noexcept {
  std::size_t matched = 0;
  for (const char byte : name) {
    // Must come before the comparison, which would otherwise read behind the end of the word.
    if (matched == word.size()) break;
    if (folded(byte) == word[matched]) ++matched;
  }
  return matched == word.size();
}

// Every space-separated word of `search` in `name`; no words pass all.
bool holdsEveryWord(std::string_view name, std::string_view search) noexcept {
  std::size_t start = 0;
  while (start < search.size()) {
    std::size_t end = search.find(' ', start);
    if (end == std::string_view::npos) end = search.size();
    // A run of spaces gives an empty word, which is skipped. Each word is searched from the start
    // of the name, so "pine dawn" and "dawn pine" find the same themes.
    if (end > start && !holdsInOrder(name, search.substr(start, end - start))) return false;
    start = end + 1;
  }
  return true;
}

// An unloadable theme passes only the filter that shows all.
bool passes(Brightness brightness, ColorSchemeFilter filter) noexcept {
  switch (filter) {
    case ColorSchemeFilter::all:
      return true;
    case ColorSchemeFilter::dark:
      return brightness == Brightness::dark;
    case ColorSchemeFilter::light:
      return brightness == Brightness::light;
  }
  return false;
}

}  // namespace

// The weights add up to 1, so the result runs from 0 to 1; a grey of 127 gives about 0.498 and one
// of 128 about 0.502.
float luminance(std::uint8_t r, std::uint8_t g, std::uint8_t b) noexcept {
  return 0.2126f * float(r) / 255.0f + 0.7152f * float(g) / 255.0f + 0.0722f * float(b) / 255.0f;
}

Result<Brightness> classify(const ThemeEntry& entry, const platform::Environment& environment) noexcept {
  // A fresh default configuration per theme, so that a file without a background gets the default
  // and not the colour of the theme before it.
  const std::unique_ptr<config::Config> config = TRY(config::Config::makeDefault());
  if (const Result<void> loaded = config->loadFile(entry.path, environment); !loaded) {
    // Running out of memory says nothing about the theme, so it is passed on and not recorded as a
    // class.
    if (loaded.error() == Error::OutOfMemory) return fail(Error::OutOfMemory);
    return Brightness::unloadable;
  }
  const config::Color background = config->background;
  return luminance(background.r, background.g, background.b) < 0.5f ? Brightness::dark : Brightness::light;
}

Result<void> filterThemes(ThemePreview& state) noexcept {
  // Taken before the list is cleared, since current and window are positions in the old list.
  std::optional<std::string_view> selected;
  std::size_t distance = 0;
  if (!state.filtered.empty()) {
    selected = state.themes[state.filtered[state.current]].theme;
    distance = state.current > state.window ? state.current - state.window : 0;
  }
  const std::uint64_t old_hash = hashOf(state.filtered);
  state.filtered.clear();

  if (state.color_filter != ColorSchemeFilter::all) {
    for (ThemeEntry& entry : state.themes) {
      // The class is kept in the entry, so each file is loaded at most once for it.
      if (entry.brightness == Brightness::unclassified) entry.brightness = TRY(classify(entry, state.environment));
    }
  }

  const std::string_view before = state.text_input.beforeCursor();
  const std::string_view after = state.text_input.afterCursor();
  std::span<char> search;
  if (!before.empty() || !after.empty()) {
    search = TRY(state.allocator.allocArray<char>(before.size() + after.size()));
    // Folded here once, as holdsInOrder folds only the name. The text on both sides of the cursor
    // is joined without a gap.
    std::ranges::transform(before, search.begin(), folded);
    std::ranges::transform(after, search.begin() + std::ptrdiff_t(before.size()), folded);
  }
  const auto release_search = [&] {
    if (!search.empty()) state.allocator.freeArray(search);
  };

  for (std::size_t index = 0; index < state.themes.size(); ++index) {
    const ThemeEntry& entry = state.themes[index];
    if (!passes(entry.brightness, state.color_filter)) continue;
    if (!holdsEveryWord(entry.theme, {search.data(), search.size()})) continue;
    if (const Result<void> appended = state.filtered.append(state.allocator, index); !appended) {
      release_search();
      return appended;
    }
  }
  release_search();

  // The same themes in the same order: selection and scroll position stay as they are.
  if (hashOf(state.filtered) == old_hash) return {};
  std::size_t current = 0;
  std::size_t window = 0;
  if (selected) {
    const auto names = state.filtered.items();
    const auto found = std::ranges::find_if(names, [&](std::size_t index) { return state.themes[index].theme == *selected; });
    if (found != names.end()) {
      current = std::size_t(found - names.begin());
      // Keeps the selection as many rows below the top as before. With current 15 and window 11
      // the distance is 4; if the theme moves to 14, the window becomes 10.
      window = state.filtered.size() > rows_kept_at_top && current > distance ? current - distance : 0;
    }
  }
  state.current = current;
  state.window = window;
  return {};
}

}  // namespace nimbrel::cli::listThemes
