#pragma once

// Saving a pane's whole text, scrollback included, to a plain-text file the
// user picks: the name the save dialog suggests, and the write, which
// replaces the file whole or leaves it as it was.

#include <filesystem>
#include <string>
#include <string_view>

#include "base/AppError.h"
#include "base/Date.h"

namespace vorlix::ScrollbackExport {

inline constexpr std::string_view dialogTitle = "Export Scrollback";

// The title with each "/" as "-", trimmed ("terminal" when nothing is
// left), " — ", the moment as "yyyy-MM-dd HHmmss" and ".txt".
std::string suggestedFileName(std::string_view title, Date moment);

// The text as UTF-8, through a new file beside the target renamed over it;
// the file gets the usual mode for a user's document.
Expected<void> write(const std::filesystem::path& target, std::string_view text);

}  // namespace vorlix::ScrollbackExport
