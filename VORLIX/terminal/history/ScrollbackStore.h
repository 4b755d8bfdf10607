#pragma once

// The saved scrollback of the panes: "scrollback/<PANE-UUID>.vt" in the
// data folder, each the newest 262,144 raw output bytes of one pane, with no
// header. Saves are atomic (a crash leaves the old file or the new one) and
// private (the folder 0700, files 0600: output can hold secrets); a full
// disk pauses every pane's saves for five minutes with one report. Saves
// and removals run on the recorder's file queue, a restore on the main
// thread.

#include <nimbrel/nimbrel.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/AppError.h"
#include "base/Date.h"
#include "base/DiagnosticsLog.h"
#include "base/UUID.h"
#include "terminal/history/DiskFullBackoff.h"

namespace vorlix {

class BaseTerminalController;
class ScrollbackRecorder;

class ScrollbackStore {
 public:
  static constexpr std::size_t file_limit = 262'144;
  static constexpr double stale_seconds = 1'209'600;

  using WriteFile = std::function<Expected<void>(const std::filesystem::path&, std::string_view)>;
  // Bytes free for an unprivileged writer on the volume holding the path.
  using FreeSpace = std::function<std::optional<std::uint64_t>(const std::filesystem::path&)>;

  struct Services {
    // The data folder, asked at each use.
    std::function<std::filesystem::path()> dataFolder{};
    WriteFile write{};
    FreeSpace freeSpace{};
    SharedDiskFullBackoff* backoff = nullptr;
    DiagnosticsLog* diagnostics = nullptr;
    ErrorUplink* uplink = nullptr;
    std::function<Date()> now{};
  };

  // Unset services are the application's own.
  explicit ScrollbackStore(Services services);
  ScrollbackStore(const ScrollbackStore&) = delete;
  ScrollbackStore& operator=(const ScrollbackStore&) = delete;

  static ScrollbackStore& shared();

  // The folder, made 0700 when missing (errors left to the file calls).
  std::filesystem::path folder() const;
  std::filesystem::path fileFor(const UUID& pane) const;

  // The last 262,144 bytes of `data` as the pane's file, unless saves are
  // paused at `now`.
  void save(std::string_view data, const UUID& pane, Date now);
  void saveNow(std::string_view data, const UUID& pane) { save(data, pane, services_.now()); }
  // Errors, a missing file among them, are ignored.
  void remove(const UUID& pane);
  // The saved scrollback of each of the controller's panes fed back into it,
  // once: the file goes. Main thread.
  void restore(BaseTerminalController& controller, ScrollbackRecorder& recorder);
  // The same for one pane; whether it was fed.
  bool restorePane(const UUID& pane, nimbrel_surface_t surface, ScrollbackRecorder& recorder);
  // Deletes the "vt" files unchanged for more than 14 days.
  void pruneStale(Date now);
  // The one report of a full disk: log line, diagnostics entry, and a draft
  // for the error reports when those are on.
  void reportDiskFull(const AppError& error, std::int64_t bytes);

 private:
  Services services_;
};

// statvfs: f_bavail × f_frsize.
std::optional<std::uint64_t> volumeFreeBytes(const std::filesystem::path& path);

}  // namespace vorlix
