/*
 * Lists theme files, either as plain lines or in an interactive browser. `run` gathers the entries
 * of the theme folders into the arena, sorts them by name and hands them to writePlain or
 * runBrowser, depending on the terminal and the `plain` option. The entries are views into arena
 * memory, so the arena must outlive both. Errors pass up to the caller, except that a missing
 * folder is skipped and, in the plain list, a theme that cannot be loaded gives a warning.
 */
#include "cli/ListThemes.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "cli/ListColors.h"
#include "cli/ThemeBrowser.h"
#include "config/ThemeDirIterator.h"
#include "platform/RegularFiles.h"

namespace nimbrel::cli::listThemes {
namespace {

using Location = config::ThemeDirIterator::Location;

// Adds up the sizes first so that one allocation holds the joined text. The result is not
// null-terminated.
Result<std::string_view> copied(Allocator& arena, std::initializer_list<std::string_view> pieces) noexcept {
  std::size_t size = 0;
  for (const std::string_view piece : pieces) size += piece.size();
  const std::span<char> text = TRY(arena.allocArray<char>(size));
  char* at = text.data();
  for (const std::string_view piece : pieces) {
    std::memcpy(at, piece.data(), piece.size());
    at += piece.size();
  }
  return std::string_view(text.data(), text.size());
}

Result<void> addFolder(Allocator& arena, const config::ThemeDirIterator::Dir& folder,
                       GrowableArray<ThemeEntry>& themes) noexcept {
  Result<platform::RegularFiles> opened = platform::RegularFiles::open(folder.path.c_str());
  if (!opened) {
    // Only a missing folder is passed over; another failure to open it ends the whole listing.
    if (opened.error() == Error::FileNotFound) return {};
    return fail(opened.error());
  }
  const std::string_view directory = folder.path.view();
  // Keeps a folder that already ends in "/" from getting a second one.
  const std::string_view separator = directory.ends_with('/') ? "" : "/";
  while (const std::optional<platform::RegularFiles::File> file = TRY(opened->next())) {
    if (file->name == ".DS_Store") continue;
    const std::string_view path = TRY(copied(arena, {directory, separator, file->name}));
    // `theme` is the tail of `path` and shares its bytes: in "/t/abc" with a 3-letter name it
    // starts at 6 - 3 = 3.
    TRY(themes.append(
        arena, {.path = path, .theme = path.substr(path.size() - file->name.size()), .location = folder.location}));
  }
  return {};
}

std::string_view locationName(Location location) noexcept { return location == Location::user ? "user" : "resources"; }

}  // namespace

Result<GrowableArray<ThemeEntry>> collectThemes(Allocator& arena, const Surroundings& surroundings) noexcept {
  GrowableArray<ThemeEntry> themes;
  config::ThemeDirIterator folders(arena, surroundings.environment, surroundings.resources_dir);
  while (const std::optional<config::ThemeDirIterator::Dir> folder = TRY(folders.next())) {
    TRY(addFolder(arena, *folder, themes));
  }
  // Themes of the same name in two folders both stay, in the order the folders were visited.
  std::ranges::stable_sort(themes.items(), listColors::lessThan, &ThemeEntry::theme);
  return themes;
}

Result<void> writePlain(input::Writer& out, input::Writer& err, std::span<const ThemeEntry> themes,
                        const ListThemesOptions& options, const platform::Environment& environment) noexcept {
  const auto filter = ColorSchemeFilter(options.color.value.value_or(0));
  for (const ThemeEntry& entry : themes) {
    // Without a colour filter no theme is classified, so a broken file is still listed.
    if (filter != ColorSchemeFilter::all) {
      const Brightness brightness = TRY(classify(entry, environment));
      if (brightness == Brightness::unloadable) {
        TRY(input::writeAll(err, {"warning: theme ", entry.path, " could not be loaded and is left out\n"}));
        continue;
      }
      // Unloadable themes are gone by now, so what is not dark counts as light. A dark theme under
      // the light filter compares true with false and is skipped.
      if ((brightness == Brightness::dark) != (filter == ColorSchemeFilter::dark)) continue;
    }
    TRY(input::writeAll(out, {entry.theme, " (", locationName(entry.location)}));
    // Closes the line as "name (user)" or, with `path`, "name (user) /full/path".
    TRY(options.path.value ? input::writeAll(out, {") ", entry.path, "\n"}) : out.write(")\n"));
  }
  return {};
}

Result<std::uint8_t> runBrowser(Allocator& allocator, std::span<ThemeEntry> themes, const ListThemesOptions& options,
                                const platform::Environment& environment) noexcept {
  std::array<char, 4096> buffer;
  tui::Tty tty = TRY(tui::Tty::init(buffer));
  tui::Loop<BrowserEvent> loop(tty.descriptor());
  tui::InputParser parser;
  tui::Ui ui(loop.state);
  ThemePreview state(allocator, themes, environment);
  state.color_filter = ColorSchemeFilter(options.color.value.value_or(0));
  // From here errors are kept in `browsed` rather than returned at once, so that the teardown
  // below runs on failure too. The reserved room fits every theme, the most a filter can let
  // through.
  Result<void> browsed = state.filtered.reserve(allocator, themes.size());
  if (browsed) browsed = filterThemes(state);
  if (browsed) browsed = preview(state, tty, ui, loop, parser);
  loop.stop();
  // Uses the terminal's writer, so it has to come before tty.deinit().
  ui.deinit(&allocator, tty.writer);
  tty.deinit();
  TRY(browsed);
  return 0;
}

Result<std::uint8_t> run(Allocator& arena, const ListThemesOptions& options, const Surroundings& surroundings,
                         bool on_terminal, input::Writer& out, input::Writer& err) noexcept {
  // Just a warning: the user's own folder may still hold themes.
  if (!surroundings.resources_dir) TRY(err.write(missing_resources_warning));
  GrowableArray<ThemeEntry> themes = TRY(collectThemes(arena, surroundings));
  if (on_terminal && !options.plain.value) {
    return runBrowser(heapAllocator(), themes.items(), options, surroundings.environment);
  }
  TRY(writePlain(out, err, themes.items(), options, surroundings.environment));
  return 0;
}

}  // namespace nimbrel::cli::listThemes
