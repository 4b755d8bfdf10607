#pragma once

// Saving a pane's whole text, scrollback included, to a plain-text file the
// user picks: the name the save dialog suggests, and the write, which
// replaces the file whole or leaves it as it was. Main thread.

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "base/AppError.h"
#include "base/Date.h"
#include "base/Interaction.h"
#include "base/Task.h"
#include "base/WindowId.h"

namespace vorlix {
class SurfaceViewModel;
}

namespace vorlix::ScrollbackExport {

inline constexpr std::string_view dialogTitle = "Export Scrollback";
inline constexpr std::array<std::string_view, 2> fileFilters{"Plain text (*.txt)", "Log (*.log)"};

// The title with each "/" as "-", trimmed ("terminal" when nothing is
// left), " — ", the moment as "yyyy-MM-dd HHmmss" and ".txt".
std::string suggestedFileName(std::string_view title, Date moment);

// The text as UTF-8, through a new file beside the target renamed over it;
// the file gets the usual mode for a user's document.
Expected<void> write(const std::filesystem::path& target, std::string_view text);

// The pane's whole text as last read (kept half a second) into the file;
// a failure is shown as a warning on the window.
Task<void> writeScrollback(std::shared_ptr<SurfaceViewModel> pane, std::filesystem::path target, WindowId window,
                           Interaction& interaction);

// Asks for the file in a save dialog on the window, the name suggested for
// the pane's title at `moment`, and writes it there; a cancel does nothing.
Task<void> presentScrollbackExport(std::shared_ptr<SurfaceViewModel> pane, WindowId window, Interaction& interaction,
                                   Date moment);

}  // namespace vorlix::ScrollbackExport
