/*
 * Writes each pane's converted output to log files, one folder per day and one or more parts per
 * pane. `append` passes bytes through the pane's converter, puts header, marker or drop lines in
 * front where needed and hands the text to `write`. `openIfNeeded` decides beforehand which file
 * is current and changes it on a new day or a full part. The pane table belongs to `queue_`:
 * pruning, closing and flushing enter it themselves, while `append` does not, so its caller must
 * already be there. Only the last error is read from outside, under its own lock.
 */
#include "terminal/history/TerminalHistoryWriter.h"

#include <unistd.h>

#include <algorithm>
#include <system_error>
#include <utility>
#include <vector>

#include "base/Defaults.h"
#include "base/Logger.h"
#include "platform/JSONFileStore.h"
#include "terminal/history/ScrollbackRecorder.h"
#include "terminal/history/TerminalHistoryLines.h"
#include "terminal/history/TerminalHistorySearch.h"

namespace vorlix {

namespace {

const Logger history_log{"TerminalHistory"};

constexpr double idle_seconds = 10;
// Silence after which the next output is preceded by a "resumed" marker.
constexpr double pause_seconds = 300;
// An unchanged error reaches the log at most this often per pane: a full
// disk would otherwise log every pane at every flush.
constexpr double repeated_error_seconds = 60;
constexpr std::string_view resumed_label = "resumed";

// The converter's finished rows, and the one the cursor still writes when
// it is the last.
std::string takePending(TerminalHistoryWriter::Pane& pane) {
  const auto& rows = pane.text.rows();
  // With three rows and the cursor in the last, two are taken and the unfinished one stays
  // editable. With the cursor further up, all three are taken, so text written next cannot end up
  // ahead of rows already below it.
  pane.text.emitRows(static_cast<std::int64_t>(rows.size()) == pane.text.row() + 1 ? 1 : 0);
  return pane.text.takeOut();
}

// Part 1 is "<id>.log", part 2 "<id>-2.log".
std::string fileName(const UUID& pane, std::int64_t part) {
  return pane.string() + (part > 1 ? "-" + std::to_string(part) : std::string()) + ".log";
}

}  // namespace

TerminalHistoryWriter::TerminalHistoryWriter(std::function<std::filesystem::path()> root,
                                             std::optional<std::string> timeZone, HistoryWriteCall write)
    : root_(std::move(root)),
      time_zone_(std::move(timeZone)),
      write_call_(write ? std::move(write) : HistoryWriteCall(&::write)),
      queue_("com.densworthy.vorlix.terminal-history") {}

TerminalHistoryWriter& TerminalHistoryWriter::shared() {
  static TerminalHistoryWriter writer([] { return JSONFileStoreBase::directoryURL("terminal-history"); },
                                      std::nullopt);
  return writer;
}

// A missing setting and one that names no known mode both mean off.
ConversationArchiveMode TerminalHistoryWriter::currentMode(const Defaults& defaults) {
  const std::optional<std::string> raw = defaults.stringValue(mode_key);
  return raw ? conversationArchiveMode(*raw).value_or(ConversationArchiveMode::off) : ConversationArchiveMode::off;
}

ConversationArchiveMode TerminalHistoryWriter::currentMode() { return currentMode(Defaults::standard()); }

std::int64_t TerminalHistoryWriter::retentionDays(const Defaults& defaults) {
  const std::optional<DefaultsValue> stored = defaults.object(retention_key);
  const std::int64_t* const days = stored ? stored->get<std::int64_t>() : nullptr;
  // Anything but these three values, such as 7 or a value of another type, gives the default. 0
  // turns pruning off, see `prune`.
  return days && (*days == 0 || *days == 30 || *days == 365) ? *days : default_retention_days;
}

std::int64_t TerminalHistoryWriter::retentionDays() { return retentionDays(Defaults::standard()); }

void TerminalHistoryWriter::start(StartServices services) {
  ScrollbackRecorder& recorder = services.recorder ? *services.recorder : ScrollbackRecorder::shared();
  MainQueue& queue = services.queue ? *services.queue : MainQueue::shared();
  const Defaults& defaults = services.defaults ? *services.defaults : Defaults::standard();
  const std::function<Date()> now = services.now ? services.now : std::function<Date()>(&Date::now);
  recorder.historyContext = [](const UUID& pane) { return TerminalHistoryContext::current(pane); };
  // Only ever switches recording on; with the mode off the recorder is left as it was.
  if (currentMode(defaults) != ConversationArchiveMode::off) recorder.setHistoryEnabled(true);
  // Reads the retention anew at each run, so a changed setting applies without a restart.
  // `defaults` is held by reference and must outlive the timer.
  const auto pruneNow = [this, &defaults, now] { prune(retentionDays(defaults), now()); };
  // A second `start` would otherwise leave two timers running.
  if (prune_timer_) queue.cancel(prune_timer_);
  prune_timer_ = queue.startTimer(prune_interval, true, pruneNow);
  pruneNow();
}

void TerminalHistoryWriter::prune(std::int64_t retentionDays, Date now) {
  queue_.async([this, retentionDays, now] {
    namespace fs = std::filesystem;
    const fs::path root = root_();
    std::error_code error;
    fs::directory_iterator entries(root, error);
    if (error || retentionDays < 1) return;
    // Names of the form yyyy-MM-dd sort as text in date order. With 30 days on 2026-10-22 the
    // cutoff is 2026-09-22: that folder stays and 2026-09-21 goes.
    const std::string cutoff = time_zone_.dayName(
        Date::fromSecondsSince1970(now.secondsSince1970() - static_cast<double>(retentionDays) * 86'400.0));
    // Collected first, because removing entries during the iteration leaves it unspecified whether
    // the iterator notices.
    std::vector<fs::path> old;
    for (const fs::directory_entry& entry : entries) {
      const std::string name = entry.path().filename().string();
      if (TerminalHistorySearch::isDayName(name) && name < cutoff && !entry.is_regular_file(error)) {
        old.push_back(entry.path());
      }
    }
    // A folder that can't be removed is passed over and tried again at the next run.
    for (const fs::path& day : old) fs::remove_all(day, error);
  });
}

void TerminalHistoryWriter::append(const UUID& id, std::string_view bytes, std::int64_t dropped,
                                   const std::optional<TerminalHistoryContext>& given, Date now) {
  Pane& pane = panes_[id];
  const TerminalHistoryContext context =
      given ? *given : pane.lastContext.value_or(TerminalHistoryContext::fallback(id));
  if (bytes.empty() && dropped == 0) return;

  // Text returned here is a header or a "resumed" marker that already names the context, so the
  // checks for a changed place or a pause are skipped.
  std::string text = openIfNeeded(pane, id, context, now);
  if (text.empty()) {
    if (pane.lastContext && TerminalHistoryContext::placeDiffers(*pane.lastContext, context)) {
      // Rows from before the marker have to be taken first, or they would appear after it. The
      // same holds for the pause and the drop notice below.
      text += takePending(pane);
      text += historyMarkerLine(context, time_zone_.timestamp(now), std::nullopt);
    } else if (pane.lastOutput && now.secondsSince1970() - pane.lastOutput->secondsSince1970() >= pause_seconds) {
      text += takePending(pane);
      text += historyMarkerLine(context, time_zone_.timestamp(now), resumed_label);
    }
  }
  if (dropped > 0) {
    text += takePending(pane);
    text += historyDropNotice(dropped);
  }
  // Comes after each `takePending` above, which would otherwise pull rows of this chunk in front
  // of the marker.
  text += pane.text.consume(bytes);
  write(pane, text, now);
  // Set only now, since the checks above compare with the previous output.
  pane.lastContext = context;
  pane.lastOutput = now;
}

// Returns the lines that must precede the caller's text in a newly opened file. An empty result
// means that the current file goes on or that opening failed; `write` tells the two apart by the
// handle.
std::string TerminalHistoryWriter::openIfNeeded(Pane& pane, const UUID& id, const TerminalHistoryContext& context,
                                                Date now) {
  const std::string day = time_zone_.dayName(now);
  if (pane.handle.valid()) {
    if (pane.day == day && pane.size < part_size) {
      if (pane.url && historyFileSize(*pane.url)) return {};
      // The file went while open: it is made again under the same part.
      pane.handle.reset();
      pane.url.reset();
      pane.size = 0;
    } else {
      // These rows belong to the old day or part, so they are written before its handle is closed.
      // A failure here doesn't keep the new file from being opened.
      const std::string pending = takePending(pane);
      if (!pending.empty()) {
        [[maybe_unused]] const Expected<void> ignored =
            appendHistoryBatch(pane.handle.get(), pending, pane.size, write_call_);
      }
      pane.handle.reset();
      pane.url.reset();
      // Parts count per day: a full part 2 is followed by part 3, a new day starts at 1.
      pane.sequence = pane.day == day ? pane.sequence + 1 : 1;
    }
  }
  pane.day = day;
  const std::filesystem::path folder = root_() / day;
  const auto openError = [&](const AppError& error) {
    recordError(pane, "Couldn't open terminal history: " + error.message, now);
    return std::string();
  };
  if (const Expected<void> made = makeHistoryFolder(folder); !made) return openError(made.error());

  std::filesystem::path path = folder / fileName(id, pane.sequence);
  // Skips parts that are already full, for instance after a restart: with parts 1 and 2 full, part
  // 3 is opened. A part that doesn't exist has no size and ends the loop.
  for (std::optional<std::int64_t> size; (size = historyFileSize(path)) && *size >= part_size;) {
    ++pane.sequence;
    path = folder / fileName(id, pane.sequence);
  }
  Expected<OpenHistoryFile> file = openHistoryFile(path);
  if (!file) return openError(file.error());
  pane.size = file->size;
  pane.handle = std::move(file->fd);
  pane.url = path;
  clearError();
  const std::string time = time_zone_.timestamp(now);
  return pane.size == 0 ? historyHeaderBlock(context, time) : historyMarkerLine(context, time, resumed_label);
}

void TerminalHistoryWriter::write(Pane& pane, std::string_view text, Date now) {
  if (!pane.handle.valid() || text.empty()) return;
  if (const Expected<void> written = appendHistoryBatch(pane.handle.get(), text, pane.size, write_call_); !written) {
    recordError(pane, "Couldn't write terminal history: " + written.error().message, now);
    return;
  }
  // Counted only after the whole batch succeeded. A batch is never split between parts, so a file
  // may pass `part_size` by the length of its last batch.
  pane.size += static_cast<std::int64_t>(text.size());
}

void TerminalHistoryWriter::closePane(const UUID& id, std::string reason, Date now) {
  queue_.async([this, id, reason = std::move(reason), now] {
    const auto found = panes_.find(id);
    if (found == panes_.end()) return;
    // Moved out before the entry is erased, which invalidates `found`. Later output under the same
    // id starts with a fresh pane.
    Pane pane = std::move(found->second);
    panes_.erase(found);
    // Emptied before `openIfNeeded`, whose own `takePending` then finds nothing, so the rest goes
    // into the file that also gets the closing line.
    const std::string remaining = pane.text.finish();
    if ((pane.handle.valid() || !remaining.empty()) && pane.lastContext) {
      const std::string opened = openIfNeeded(pane, id, *pane.lastContext, now);
      write(pane, opened + remaining + historyClosingLine(time_zone_.timestamp(now), reason), now);
    }
  });
}

void TerminalHistoryWriter::flushIdle(Date now) {
  queue_.async([this, now] {
    for (auto& [id, pane] : panes_) {
      if (!pane.lastOutput || now.secondsSince1970() - pane.lastOutput->secondsSince1970() < idle_seconds) continue;
      const auto& rows = pane.text.rows();
      // Only empty rows: there is no text to write.
      if (std::all_of(rows.begin(), rows.end(), [](const auto& row) { return row.empty(); })) continue;
      // Goes to the file already open, without a check for a new day, and keeps the row the cursor
      // still writes if it is the last.
      write(pane, takePending(pane), now);
    }
  });
}

void TerminalHistoryWriter::flushAllNow(Date now) {
  queue_.sync([this, now] {
    for (auto& [id, pane] : panes_) {
      // Unlike `flushIdle` this also ends the unfinished row, so later output starts on a new
      // line.
      const std::string text = pane.text.finish();
      if (text.empty() || !pane.lastContext) continue;
      write(pane, openIfNeeded(pane, id, *pane.lastContext, now) + text, now);
    }
  });
}

std::optional<std::string> TerminalHistoryWriter::lastError() const {
  const std::lock_guard lock(error_lock_);
  return last_error_;
}

void TerminalHistoryWriter::recordError(Pane& pane, std::string message, Date now) {
  {
    // The inner scope releases the lock before anything is logged.
    const std::lock_guard lock(error_lock_);
    last_error_ = message;
  }
  // A different message is logged at once. The same one at 0, 59 and 60 seconds is logged at 0 and
  // 60, while `lastError` is updated each time.
  const bool repeated = pane.loggedError == message &&
                        now.secondsSince1970() - pane.loggedAt.secondsSince1970() < repeated_error_seconds;
  if (repeated) return;
  history_log.error("{}", message);
  pane.loggedError = std::move(message);
  pane.loggedAt = now;
}

void TerminalHistoryWriter::clearError() {
  const std::lock_guard lock(error_lock_);
  last_error_.reset();
}

}  // namespace vorlix
