#pragma once

// The list-themes action: every theme file of the theme folders, as a plain
// list of names or, on a terminal, in the theme browser.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "base/Allocator.h"
#include "base/Error.h"
#include "base/GrowableArray.h"
#include "base/Writer.h"
#include "cli/ActionOptions.h"
#include "cli/ThemePreview.h"
#include "platform/Environment.h"

namespace nimbrel::cli::listThemes {

inline constexpr std::string_view missing_resources_warning =
    "Could not find the Nimbrel resources directory. Please ensure that Nimbrel is installed correctly.\n";

struct Surroundings {
  const platform::Environment& environment;
  // The resources folder start-up found, if any.
  std::optional<std::string_view> resources_dir;
};

// The regular files of the theme folders other than ".DS_Store", the
// user's folder first, sorted by name with ASCII letters folded (a prefix
// first, equal names in folder order). A folder that does not exist is
// passed over. Paths and names live in `arena`. The errors of opening and
// reading a folder; OutOfMemory.
[[nodiscard]] Result<GrowableArray<ThemeEntry>> collectThemes(Allocator& arena,
                                                              const Surroundings& surroundings) noexcept;

// One line per theme the colour choice lets through: its name and its
// location, with `path` also its full path. Only "dark" and "light" load
// the theme files; one that cannot be loaded is left out with a warning on
// `err`. The writers' errors, OutOfMemory.
[[nodiscard]] Result<void> writePlain(input::Writer& out, input::Writer& err, std::span<const ThemeEntry> themes,
                                      const ListThemesOptions& options,
                                      const platform::Environment& environment) noexcept;

// The browser over `themes` on the controlling terminal, which is reset
// afterwards. Status 0; the errors of opening the terminal, of filtering and
// of the browser.
[[nodiscard]] Result<std::uint8_t> runBrowser(Allocator& allocator, std::span<ThemeEntry> themes,
                                              const ListThemesOptions& options,
                                              const platform::Environment& environment) noexcept;

// The action: every theme, in the browser when `on_terminal` and not
// `plain`, else as the plain list; the warning on `err` when there is no
// resources folder. Status 0, or the errors of collectThemes, writePlain and
// runBrowser.
[[nodiscard]] Result<std::uint8_t> run(Allocator& arena, const ListThemesOptions& options,
                                       const Surroundings& surroundings, bool on_terminal, input::Writer& out,
                                       input::Writer& err) noexcept;

}  // namespace nimbrel::cli::listThemes
