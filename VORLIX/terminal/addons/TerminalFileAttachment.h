#pragma once

// Attaching files to a pane: the user chooses files, and their paths are
// typed into the pane without Enter, in the "@" form of a command-line
// coding agent when one runs there, escaped for the shell otherwise. Paths
// that hold a control character, which would end or break the line the
// program reads, are never typed. Main thread.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace vorlix {

class SurfaceViewModel;

struct AttachmentText {
  // The paths joined by spaces and followed by one; none when no path is
  // left.
  std::optional<std::string> text;
  // Paths left out for holding a control character.
  std::size_t dropped = 0;

  friend bool operator==(const AttachmentText&, const AttachmentText&) = default;
};

AttachmentText attachmentText(const std::vector<std::string>& paths, bool agentPane);

// Refused, with a beep, for a read-only pane; otherwise asks for the files,
// starting in `folder` when given, and types their paths into the pane when
// it is still there.
void attachFilesToTerminalPane(SurfaceViewModel& pane, std::optional<std::string> folder);
// Starting where work in the pane's window starts: its tab's project's
// folder, else its focused pane's.
void attachFilesFromPaneWindow(SurfaceViewModel& pane);

}  // namespace vorlix
