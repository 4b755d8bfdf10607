/*
 * Finds the theme selected in the browser and writes it as a single line in a file beside the
 * preferred configuration file. write() does the work and stops at the first error; the public
 * function drops its result.
 */
#include "cli/AutoThemeFile.h"

#include <algorithm>
#include <optional>

#include "cli/ReplaceFile.h"
#include "config/PreferredConfigFile.h"
#include "platform/MakeDirectories.h"

namespace nimbrel::cli::listThemes {
namespace {

// The mode asked for before the umask is applied: under 022 the file ends up as 0644.
constexpr mode_t readable_by_all = 0666;

bool holdsControlBytes(std::string_view name) noexcept {
  // Without the cast, bytes of UTF-8 text would be negative where char is signed, and would count
  // as control bytes.
  return std::ranges::any_of(name, [](char byte) { return std::uint8_t(byte) < 0x20 || byte == 0x7F; });
}

// The folder part by the POSIX rule; nothing for a path without one.
std::optional<std::string_view> folderOf(std::string_view path) noexcept {
  while (path.ends_with('/')) path.remove_suffix(1);
  // Trailing slashes are gone by now, so "/a/b/" splits like "/a/b".
  const std::size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return std::nullopt;
  std::string_view folder = path.substr(0, slash);
  while (folder.ends_with('/')) folder.remove_suffix(1);
  // For "/a" nothing is left before the slash, and the folder is the root.
  return folder.empty() ? "/" : folder;
}

Result<void> write(ThemePreview& state) noexcept {
  if (state.filtered.empty()) return {};
  // `current` is a position in the filtered list, whose entries are positions in `themes`, so the
  // test for an empty list has to come first.
  const std::string_view theme = state.themes[state.filtered[state.current]].theme;
  if (holdsControlBytes(theme)) return {};
  std::optional<platform::AllocatedPath> file;
  {
    const platform::AllocatedPath configuration =
        TRY(config::preferredDefaultFilePath(state.allocator, state.environment));
    // A view into `configuration`, so the join has to happen before this block ends.
    const std::optional<std::string_view> folder = folderOf(configuration.view());
    if (!folder) return {};
    file.emplace(TRY(platform::AllocatedPath::join(state.allocator, {*folder, auto_theme_file})));
  }
  // The dereference needs no test, because the path joined above ends in "auto/theme.nimbrel" and
  // so has a folder part.
  TRY(platform::makeDirectories(*folderOf(file->view())));
  return replaceFile(file->view(), readable_by_all, [&](input::Writer& out) {
    return input::writeAll(out, {"theme = ", theme, "\n"});
  });
}

}  // namespace

void writeAutoThemeFile(ThemePreview& state) noexcept { (void)write(state); }

}  // namespace nimbrel::cli::listThemes
