#pragma once

// Where a recorded pane lives: its project, tab, titles and folder, and the
// computer it runs on. The history files name it in their header and mark
// a change of place with a line of their own.

#include <optional>
#include <string>

#include "base/UUID.h"

namespace vorlix {

struct TerminalHistoryContext {
  UUID paneId;
  std::optional<std::string> paneTitle;
  std::optional<UUID> tabId;
  std::optional<std::string> tabTitle;
  std::optional<UUID> projectId;
  std::optional<std::string> projectName;
  std::optional<std::string> projectFolder;
  std::optional<std::string> directory;
  std::string host;

  // The context of a pane nobody described: only its id and the host.
  static TerminalHistoryContext fallback(const UUID& paneId);

  // Whether the project, tab or folder changed (titles, names and the host
  // do not count): the change that earns a marker line.
  static bool placeDiffers(const TerminalHistoryContext& a, const TerminalHistoryContext& b);

  // Where the pane lives now: its window's project and the tab's title
  // among the terminal windows; none when no window holds it. Main thread.
  static std::optional<TerminalHistoryContext> current(const UUID& paneId);

  // The computer's user-visible name: systemd-hostnamed's pretty name, or
  // PRETTY_HOSTNAME of /etc/machine-info when the bus is not there; the
  // network host name when that is empty. Found once per process.
  static const std::string& hostName();

  friend bool operator==(const TerminalHistoryContext&, const TerminalHistoryContext&) = default;
};

}  // namespace vorlix
