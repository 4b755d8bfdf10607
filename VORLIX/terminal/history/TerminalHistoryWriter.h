#pragma once

// Each pane's output as plain text in the history files: one file per pane
// per day, "<day>/<PANE-UUID>.log" under `root` (then "-2", "-3" … past
// 16 MiB), opening with a header, with markers for a change of place or a
// pause, notices of output not kept and a closing line.
//
//   writer.queue().async([=, &writer] { writer.append(pane, bytes, 0, context, Date::now()); });
//   writer.closePane(pane, "pane closed", Date::now());
//
// All pane state and file work run on `queue()`, one batch at a time;
// `lastError()` is the one thing other threads read.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "base/ConversationArchive.h"
#include "base/Date.h"
#include "base/FileDescriptor.h"
#include "base/MainQueue.h"
#include "base/SerialQueue.h"
#include "base/UUID.h"
#include "terminal/history/TerminalHistoryContext.h"
#include "terminal/history/TerminalHistoryFiles.h"
#include "terminal/history/TerminalHistoryText.h"
#include "terminal/history/TerminalHistoryTime.h"

namespace vorlix {

class Defaults;
class ScrollbackRecorder;

class TerminalHistoryWriter {
 public:
  // A file is rolled at the first batch after it reached this size.
  static constexpr std::int64_t part_size = 16'777'216;
  static constexpr std::int64_t text_window = 200;

  struct Pane {
    TerminalHistoryText text{text_window};
    FileDescriptor handle;
    std::optional<std::filesystem::path> url;
    std::optional<std::string> day;
    std::int64_t sequence = 1;
    std::int64_t size = 0;
    // The context and time of the last batch that carried output or drops.
    std::optional<TerminalHistoryContext> lastContext;
    std::optional<Date> lastOutput;
    // The last error sent to the log, and when.
    std::optional<std::string> loggedError;
    Date loggedAt;
  };

  // `root` is asked for the folder at each use. `timeZone` is an Olson
  // name, or nothing for the computer's current zone. `write` is write(2)
  // but where a test makes it fail.
  TerminalHistoryWriter(std::function<std::filesystem::path()> root, std::optional<std::string> timeZone,
                        HistoryWriteCall write = nullptr);
  TerminalHistoryWriter(const TerminalHistoryWriter&) = delete;
  TerminalHistoryWriter& operator=(const TerminalHistoryWriter&) = delete;

  static constexpr std::string_view mode_key = "vorlix.terminalHistory.mode";
  static constexpr std::string_view retention_key = "vorlix.terminalHistory.retentionDays";
  static constexpr std::int64_t default_retention_days = 90;
  static constexpr std::chrono::seconds prune_interval{86'400};

  // The application's writer, into "terminal-history" of the data folder.
  static TerminalHistoryWriter& shared();

  // The stored mode: "local" and "cloud" as they are, anything else, or
  // nothing stored, off. Read at each call; main thread.
  static ConversationArchiveMode currentMode(const Defaults& defaults);
  static ConversationArchiveMode currentMode();
  // The stored retention when it is 0 (keep everything), 30 or 365 days;
  // 90 for anything else.
  static std::int64_t retentionDays(const Defaults& defaults);
  static std::int64_t retentionDays();

  struct StartServices {
    // None: the application's own.
    ScrollbackRecorder* recorder = nullptr;
    MainQueue* queue = nullptr;
    const Defaults* defaults = nullptr;
    std::function<Date()> now{};
  };
  // Once, at start-up, on the main thread: the recorder learns each pane's
  // place and records while the mode is not off; old days are pruned now
  // and once a day after.
  void start(StartServices services);
  void start() { start(StartServices{}); }

  // Queues: every day folder of the root older than the retention (0: none)
  // removed with what it holds. Other entries stay; failures are ignored.
  void prune(std::int64_t retentionDays, Date now);

  SerialQueue& queue() { return queue_; }
  // The folder of the day folders.
  std::filesystem::path root() const { return root_(); }

  // One batch of a pane's output: converted and written. On `queue()`: the
  // caller queues it there.
  void append(const UUID& pane, std::string_view bytes, std::int64_t dropped,
              const std::optional<TerminalHistoryContext>& context, Date now);
  // Queues: the pane's remaining rows and the closing line, then its file
  // closed and its state forgotten.
  void closePane(const UUID& pane, std::string reason, Date now);
  // Queues: the finished rows of panes quiet for 10 s or more written.
  void flushIdle(Date now);
  // Every pane's pending text written, on `queue()` after what was queued
  // before; returns once done. Files stay open.
  void flushAllNow(Date now);

  // The last open or write error, cleared by the next successful open.
  std::optional<std::string> lastError() const;

 private:
  std::string openIfNeeded(Pane& pane, const UUID& id, const TerminalHistoryContext& context, Date now);
  void write(Pane& pane, std::string_view text, Date now);
  void recordError(Pane& pane, std::string message, Date now);
  void clearError();

  const std::function<std::filesystem::path()> root_;
  TerminalHistoryTime time_zone_;
  const HistoryWriteCall write_call_;
  std::map<UUID, Pane> panes_;
  mutable std::mutex error_lock_;
  std::optional<std::string> last_error_;
  TimerId prune_timer_;
  // Last: it ends, running what is queued, before the state its jobs use.
  SerialQueue queue_;
};

}  // namespace vorlix
