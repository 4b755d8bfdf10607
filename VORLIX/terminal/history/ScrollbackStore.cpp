/*
 * Keeps one file of raw terminal output per pane in a folder under the data folder. A save trims
 * the bytes to the size limit and writes them unless a shared backoff has paused saves after a
 * full disk; the first failure of that kind is what gets reported. A restore reads a pane's file,
 * deletes it, marks the bytes in the recorder's buffer and replays them to the surface, so
 * recording must have started before it. Stale files are removed by age.
 */
#include "terminal/history/ScrollbackStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <system_error>
#include <utility>

#include "base/AtomicWrite.h"
#include "base/ByteCount.h"
#include "base/FileDescriptor.h"
#include "base/Logger.h"
#include "bridge/SurfaceViewModel.h"
#include "platform/JSONFileStore.h"
#include "terminal/history/ScrollbackRecorder.h"
#include "terminal/history/TerminalHistoryFiles.h"
#include "terminal/windows/BaseTerminalController.h"

namespace vorlix {

namespace {

const Logger scrollback_log{"ScrollbackStore"};

constexpr std::size_t report_message_limit = 4000;
constexpr std::string_view disk_full_kind = "scrollback_disk_full";
constexpr std::string_view disk_full_key = "scrollback|disk_full";

ScrollbackStore::Services completed(ScrollbackStore::Services services) {
  if (!services.dataFolder) services.dataFolder = [] { return JSONFileStoreBase::directoryURL(""); };
  if (!services.write) services.write = writeFileAtomically;
  if (!services.freeSpace) services.freeSpace = volumeFreeBytes;
  if (services.backoff == nullptr) services.backoff = &SharedDiskFullBackoff::shared();
  if (services.diagnostics == nullptr) services.diagnostics = &DiagnosticsLog::shared();
  if (services.uplink == nullptr) services.uplink = &ErrorUplink::shared();
  if (!services.now) services.now = Date::now;
  return services;
}

// Cut at a character boundary: the first `limit` UTF-8 characters.
std::string firstCharacters(std::string text, std::size_t limit) {
  std::size_t characters = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Bytes of the form 10xxxxxx continue a character and are not counted. With a limit of 1, "a"
    // followed by a two-byte letter is cut at index 1, before that letter's first byte, so no
    // character is split.
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
    if (characters++ == limit) {
      text.resize(i);
      break;
    }
  }
  return text;
}

}  // namespace

ScrollbackStore::ScrollbackStore(Services services) : services_(completed(std::move(services))) {}

ScrollbackStore& ScrollbackStore::shared() {
  static ScrollbackStore store({});
  return store;
}

std::filesystem::path ScrollbackStore::folder() const {
  std::filesystem::path folder = services_.dataFolder() / "scrollback";
  // A failure is ignored here because the open or write that follows will fail by itself. As
  // fileFor comes through here, merely asking for a path creates the folder.
  [[maybe_unused]] const Expected<void> made = makeHistoryFolder(folder);
  return folder;
}

std::filesystem::path ScrollbackStore::fileFor(const UUID& pane) const { return folder() / (pane.string() + ".vt"); }

void ScrollbackStore::save(std::string_view data, const UUID& pane, Date now) {
  // During a pause the bytes are let go, not queued for later.
  if (!services_.backoff->allowsSave(now)) return;
  // Keeps the end of the data, which is the newest output.
  if (data.size() > file_limit) data = data.substr(data.size() - file_limit);
  const Expected<void> written = services_.write(fileFor(pane), data);
  if (written) return;
  if (!DiskFullBackoff::isDiskFull(written.error())) {
    scrollback_log.error("save failed: {}", written.error().message);
    return;
  }
  // The backoff decides whether this failure is one to report, so that panes failing together need
  // not each raise one. The size given is the one after trimming.
  if (services_.backoff->recordDiskFull(now)) reportDiskFull(written.error(), static_cast<std::int64_t>(data.size()));
}

void ScrollbackStore::remove(const UUID& pane) {
  // A pane that was never saved has no file, and that is no error.
  std::error_code ignored;
  std::filesystem::remove(fileFor(pane), ignored);
}

void ScrollbackStore::restore(BaseTerminalController& controller, ScrollbackRecorder& recorder) {
  for (const std::shared_ptr<SurfaceViewModel>& pane : controller.surfaceTree.get()) {
    restorePane(pane->id, pane->surface(), recorder);
  }
}

bool ScrollbackStore::restorePane(const UUID& pane, nimbrel_surface_t surface, ScrollbackRecorder& recorder) {
  const std::filesystem::path path = fileFor(pane);
  const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!file.valid()) return false;
  const std::optional<std::string> bytes = readAll(file.get());
  if (!bytes || bytes->empty()) return false;
  ::unlink(path.c_str());
  // Checked after the unlink, so the file is gone even when there is nothing to feed.
  if (surface == nullptr) return false;
  // Set before the replay starts, because the replayed bytes come back through the tap and the
  // buffer must know them by then. A pane that is not being recorded has no buffer and is replayed
  // all the same.
  if (const std::shared_ptr<ScrollbackBuffer> buffer = recorder.buffer(pane)) buffer->setReplay(*bytes);
  // Played back inertly: the old output's queries, clipboard writes and
  // notices belong to programs that are gone, not to the pane's new shell.
  nimbrel_surface_replay_output(surface, bytes->data(), bytes->size());
  return true;
}

void ScrollbackStore::pruneStale(Date now) {
  sweepStaleTemporariesIn(folder(), [](std::string_view name) { return name.ends_with(".vt"); });
  std::error_code error;
  std::filesystem::directory_iterator entries(folder(), error);
  if (error) return;
  for (const std::filesystem::directory_entry& entry : entries) {
    if (entry.path().extension() != ".vt") continue;
    struct stat status {};
    // A file whose status cannot be read counts as changed now, so its age is 0 and it is kept.
    const Date changed = ::stat(entry.path().c_str(), &status) == 0
                             ? Date::fromSecondsSince1970(static_cast<double>(status.st_mtim.tv_sec) +
                                                          static_cast<double>(status.st_mtim.tv_nsec) / 1e9)
                             : now;
    // A file exactly at the limit stays; it has to be older to go.
    if (now.secondsSince1970() - changed.secondsSince1970() <= stale_seconds) continue;
    std::error_code ignored;
    std::filesystem::remove(entry.path(), ignored);
  }
}

void ScrollbackStore::reportDiskFull(const AppError& error, std::int64_t bytes) {
  const std::filesystem::path where = folder();
  // When the free space cannot be read, the message says "unknown" and the field is left out, so
  // no false 0 is reported.
  const std::optional<std::uint64_t> free = services_.freeSpace(where);
  const std::string freeText =
      free ? formatByteCount(static_cast<std::int64_t>(*free), ByteCountStyle::file) : std::string("unknown");
  scrollback_log.error("save failed, disk full: {} bytes to {}, {} free; pausing every pane's saves for {} min: {}",
                       bytes, where.string(), freeText, DiskFullBackoff::pause_minutes, error.message);

  DiagnosticFields fields{{"store", std::string("scrollback")}, {"operation", std::string("save")},
                          {"bytes_attempted", bytes}};
  if (free) fields.emplace("free_bytes", static_cast<std::int64_t>(*free));
  DiagnosticEntry entry{
      .area = DiagnosticArea::persistence,
      .kind = std::string(disk_full_kind),
      .message = firstCharacters("Scrollback saves paused for " + std::to_string(DiskFullBackoff::pause_minutes) +
                                     " min: the disk is full (" + freeText + " free).",
                                 report_message_limit),
      .fields = std::move(fields),
      .coalesceOn = std::string(disk_full_key),
  };
  services_.diagnostics->record(entry);
  // Comes after the local record because the entry is moved away here.
  if (services_.uplink->isEnabled()) services_.uplink->add({.entry = std::move(entry), .date = services_.now()});
}

std::optional<std::uint64_t> volumeFreeBytes(const std::filesystem::path& path) {
  struct statvfs volume {};
  if (::statvfs(path.c_str(), &volume) != 0) return std::nullopt;
  // Counts the blocks open to ordinary users, in units of the fragment size. Widened before
  // multiplying: 2,000,000 blocks of 4096 bytes make 8,192,000,000, more than 32 bits hold.
  return static_cast<std::uint64_t>(volume.f_bavail) * volume.f_frsize;
}

}  // namespace vorlix
