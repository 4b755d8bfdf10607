#pragma once

// The theme browser's state that its list and its preview are drawn from:
// the themes found, the ones the brightness filter and the search text
// leave visible, and the selection among them.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "base/Allocator.h"
#include "base/Error.h"
#include "base/GrowableArray.h"
#include "config/ThemeDirIterator.h"
#include "platform/Environment.h"
#include "tui/Event.h"
#include "tui/TextInput.h"
#include "tui/Window.h"

namespace nimbrel::cli::listThemes {

// How a theme's background classifies it, learned once per browser run.
enum class Brightness : std::uint8_t { unclassified, dark, light, unloadable };

struct ThemeEntry {
  std::string_view path;   // the theme file's full path
  std::string_view theme;  // its name: the file name
  config::ThemeDirIterator::Location location = config::ThemeDirIterator::Location::user;
  Brightness brightness = Brightness::unclassified;
};

enum class ColorSchemeFilter : std::uint8_t { all, dark, light };

// Which screen the browser shows.
enum class Mode : std::uint8_t { list, help, search, save };

struct ThemePreview {
  explicit ThemePreview(Allocator& allocator, std::span<ThemeEntry> themes,
                        const platform::Environment& environment = platform::processEnvironment()) noexcept
      : allocator(allocator), themes(themes), text_input(allocator), environment(environment) {}
  ThemePreview(const ThemePreview&) = delete;
  ThemePreview& operator=(const ThemePreview&) = delete;
  ~ThemePreview() { filtered.release(allocator); }

  Allocator& allocator;
  std::span<ThemeEntry> themes;
  GrowableArray<std::size_t> filtered;  // indexes into `themes`, in display order
  std::size_t current = 0;              // the selected position in `filtered`
  std::size_t window = 0;               // the position in `filtered` on the list's top row
  tui::TextInput text_input;
  // Graphemes of the search text scrolled off the field's left edge.
  std::uint16_t search_offset = 0;
  // The last mouse event since the previous frame, applied when the next is drawn.
  std::optional<tui::Mouse> mouse;
  bool should_quit = false;
  bool hex = false;  // palette numbers in hexadecimal
  Mode mode = Mode::list;
  tui::ColorScheme color_scheme = tui::ColorScheme::light;
  ColorSchemeFilter color_filter = ColorSchemeFilter::all;
  // Where theme files find the home folder.
  const platform::Environment& environment;
};

// Rebuilds `filtered` from the themes that pass the brightness filter and
// hold every word of the search text, keeping the selected theme selected
// when it is still shown. Each theme is classified the first time, loaded
// into a fresh default configuration; one that cannot be loaded is shown
// only when no brightness is asked for. OutOfMemory, with `filtered`
// holding what was gathered and the selection unchanged.
[[nodiscard]] Result<void> filterThemes(ThemePreview& state) noexcept;

// Draws the selected theme from column `x` of `parent` to its right edge:
// its name and path, the problems of its file, its palette, a sample
// listing and prose, all in its colours; "No theme found!" over the whole
// of `parent` when nothing is selected; why the file could not be loaded
// when it cannot. Texts the screen keeps are made in `allocator`, which
// must outlive the render (a frame's arena). The error of building the
// default configuration, or OutOfMemory.
[[nodiscard]] Result<void> loadTheme(ThemePreview& state, Allocator& allocator, const tui::Window& parent,
                                     std::uint16_t x) noexcept;

// "file://" and the path with every byte outside the unreserved and
// path characters percent-encoded; "/" for an empty path. In `allocator`.
[[nodiscard]] Result<std::string_view> fileUri(Allocator& allocator, std::string_view path) noexcept;

// How the background of the theme file classifies it: dark below a
// luminance of 0.5; unloadable when the file cannot be loaded into a fresh
// default configuration. Only OutOfMemory and the errors of building that
// configuration fail.
[[nodiscard]] Result<Brightness> classify(const ThemeEntry& entry, const platform::Environment& environment) noexcept;

// The list pane's and the overlays' colours: white on black in the dark
// scheme, black on white in the light one.
[[nodiscard]] tui::Style paneStyle(tui::ColorScheme scheme) noexcept;

// Moves the selection `by` positions, within the list; to 0 on an empty one.
void moveSelection(ThemePreview& state, std::int64_t by) noexcept;

// Draws one whole frame into `screen`: the list of themes, the preview of
// the selected one and the overlay of the mode. The stored mouse event is
// applied first (in list mode) and the selection scrolled into view. Texts
// the screen keeps are made in `arena`, a frame's arena. OutOfMemory and the
// errors of loadTheme.
[[nodiscard]] Result<void> drawFrame(ThemePreview& state, tui::Screen& screen, Allocator& arena) noexcept;

// The relative luminance of a colour, from 0 for black to 1 for white.
[[nodiscard]] float luminance(std::uint8_t r, std::uint8_t g, std::uint8_t b) noexcept;

}  // namespace nimbrel::cli::listThemes
