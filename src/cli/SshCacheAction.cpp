/*
 * Runs one ssh-cache operation: run finds the cache path, then hands over to a function per
 * operation, which writes its text and returns the exit status. Adding and removing check the host
 * first and go through changeLocked, which holds the lock from reading the entries until the new
 * file is saved. Checking and listing read without a lock through readCache. A returned status
 * means the outcome has been told to the user, while an error result is left to the caller. The
 * arena in run owns the entries' texts, so no function here frees them.
 */
#include "cli/SshCacheAction.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>

#include "base/Arena.h"
#include "base/GrowableArray.h"
#include "cli/FileSystemError.h"
#include "cli/SshCacheEntries.h"
#include "cli/SshCacheKey.h"
#include "platform/File.h"
#include "platform/MakeDirectories.h"
#include "platform/XdgDir.h"

namespace nimbrel::cli::sshCache {

namespace {

// The name stored for an added host. The reader gives the same name to a line that has no third
// field, so both kinds of line load alike.
constexpr std::string_view terminfo_name = "xterm-nimbrel";
constexpr std::int64_t seconds_in_a_day = 86400;
constexpr std::size_t max_path = 1024;

// Out of memory passes through unchanged; the other lookup errors become XdgLookupFailed, so a
// caller has one error to test for a failed lookup.
Result<platform::AllocatedPath> cachePath(Allocator& allocator, const platform::Environment& environment) {
  return TRY_MAP(platform::xdgDir(allocator, environment, platform::xdg::Kind::state, {.subdir = "nimbrel/ssh_cache"}),
                 [](Error error) { return error == Error::OutOfMemory ? error : Error::XdgLookupFailed; });
}

Result<std::uint8_t> reportInvalidHost(input::Writer& err, std::string_view host) {
  TRY(printInvalidHost(err, host));
  TRY(err.write("Expected format: hostname or user@hostname\n"));
  return 1;
}

Result<std::uint8_t> reportBusy(input::Writer& err) {
  TRY(err.write("Error: Cache is busy, try again\n"));
  return 1;
}

// The cache could not be read or written; running out of memory is not the
// cache's fault and goes to the caller.
Result<std::uint8_t> reportFailure(input::Writer& err, std::string_view verb, std::string_view host,
                                   std::string_view preposition, Error error) {
  if (error == Error::OutOfMemory) return fail(error);
  TRY(input::writeAll(err, {"Error: Unable to ", verb, " '", host, "' ", preposition, " cache. Error: error.",
                            errorName(error), "\n"}));
  return 1;
}

// The entries as a list, which saving and listing take.
Result<GrowableArray<Entry>> listOf(Allocator& memory, const Entries& entries) {
  // Copies the entries but not their texts, so the map must outlive the list.
  GrowableArray<Entry> list;
  TRY(list.reserve(memory, entries.size()));
  for (const auto& [host, entry] : entries) TRY(list.append(memory, entry));
  return list;
}

// No file is no entries.
Result<Entries> readCache(Allocator& memory, std::string_view path) {
  Result<platform::File> file = platform::File::openForReading(path);
  if (file) return readEntries(memory, *file);
  if (file.error() == Error::FileNotFound) return Entries(StdAllocator<Entries::value_type>(memory));
  return fail(file.error());
}

// The cache file open and locked; nothing when another process holds the
// lock. A writer holding the lock renames a new file over the old one, so a
// lock won just after that is on a file no longer at the path: then the
// path's new file is locked instead.
Result<std::optional<platform::File>> openLocked(std::string_view path, platform::Creation creation) {
  for (;;) {
    platform::File file = TRY(platform::File::openForUpdate(path, creation));
    if (!TRY(file.tryLockExclusive())) return std::nullopt;
    // Checked after the lock is won: before it, the holder could still rename a new file over the
    // path between the check and the lock.
    if (TRY(file.isAt(path))) return file;
  }
}

// Under the lock: reads the entries, lets `change` edit them and writes them
// back. Nothing when the cache is busy, else what `change` said.
template <class Change>
Result<std::optional<bool>> changeLocked(Allocator& memory, std::string_view path, platform::Creation creation,
                                         Change&& change) {
  std::optional<platform::File> file = TRY(openLocked(path, creation));
  if (!file) return std::nullopt;
  Entries entries = TRY(readEntries(memory, *file));
  const bool changed = TRY(change(entries));
  const GrowableArray<Entry> list = TRY(listOf(memory, entries));
  // Written even when `change` found nothing to alter, so removing an unknown host can still fail
  // on a write.
  TRY(save(path, list.items(), std::nullopt));
  // Unlocked after the save, or another process could read the old entries and then replace the
  // file without this change.
  file->unlock();
  return changed;
}

Result<std::uint8_t> clearCache(const platform::AllocatedPath& path, input::Writer& out) {
  if (path.view().size() >= max_path) return fail(Error::NameTooLong);
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) return fail(fileSystemError(errno));
  TRY(out.write("Cache cleared.\n"));
  return 0;
}

Result<std::uint8_t> addHost(Allocator& memory, std::string_view path, std::string_view host, Clock now,
                             input::Writer& out, input::Writer& err) {
  if (!isValidKey(host)) return reportInvalidHost(err, host);
  // The host was checked first, so a bad one makes no folder. The part before the last slash is
  // the folder, which must exist before the file can be created in it.
  TRY(platform::makeDirectories(path.substr(0, path.rfind('/'))));
  // Three layers: an error when the change failed, no value when the cache was busy, else whether
  // the host was new.
  const Result<std::optional<bool>> added =
      changeLocked(memory, path, platform::Creation::create,
                   [&](Entries& entries) { return setEntry(memory, entries, host, now(), terminfo_name); });
  if (!added) return reportFailure(err, "add", host, "to", added.error());
  if (!*added) return reportBusy(err);
  if (**added) {
    TRY(input::writeAll(out, {"Added '", host, "' to cache.\n"}));
  } else {
    TRY(input::writeAll(out, {"Updated '", host, "' cache entry.\n"}));
  }
  return 0;
}

Result<std::uint8_t> removeHost(Allocator& memory, std::string_view path, std::string_view host, input::Writer& out,
                                input::Writer& err) {
  if (!isValidKey(host)) return reportInvalidHost(err, host);
  // Opens an existing file only, so removing does not leave an empty cache behind. Whether the
  // host was there is not asked: the message is the same.
  const Result<std::optional<bool>> removed =
      changeLocked(memory, path, platform::Creation::existing,
                   [&](Entries& entries) -> Result<bool> { return removeEntry(memory, entries, host); });
  // Without a file there is nothing to remove.
  if (!removed && removed.error() != Error::FileNotFound) {
    return reportFailure(err, "remove", host, "from", removed.error());
  }
  // After a missing file `removed` holds an error and has no value to look into, hence the first
  // test.
  if (removed && !*removed) return reportBusy(err);
  TRY(input::writeAll(out, {"Removed '", host, "' from cache.\n"}));
  return 0;
}

Result<std::uint8_t> checkHost(Allocator& memory, std::string_view path, std::string_view host, input::Writer& out,
                               input::Writer& err) {
  if (!isValidKey(host)) return reportInvalidHost(err, host);
  const Result<Entries> entries = readCache(memory, path);
  if (!entries) {
    if (entries.error() == Error::OutOfMemory) return fail(entries.error());
    TRY(printCheckFailed(err, host, entries.error()));
    return 1;
  }
  if (entries->contains(host)) {
    TRY(printHasTerminfo(out, host));
    return 0;
  }
  // An answer and not a problem: it goes to `out`, though with status 1. A missing file also ends
  // here.
  TRY(printNoTerminfo(out, host));
  return 1;
}

Result<void> writeAge(input::Writer& out, std::int64_t timestamp, std::int64_t now) {
  // The wider type keeps the difference from overflowing for extreme timestamps in the file.
  // Division drops the fraction: 129600 seconds give 1, so "yesterday" means 24 to under 48 hours
  // ago, not the calendar day.
  const auto days = std::int64_t((__int128(now) - timestamp) / seconds_in_a_day);
  if (days == 0) return out.write(" (today)");
  if (days == 1) return out.write(" (yesterday)");
  TRY(out.write(" ("));
  TRY(input::writeDecimal(out, days));
  return out.write(" days ago)");
}

Result<std::uint8_t> listHosts(Allocator& memory, std::string_view path, Clock now, input::Writer& out) {
  const Entries entries = TRY(readCache(memory, path));
  if (entries.empty()) {
    TRY(out.write("No hosts in cache.\n"));
    return 0;
  }
  GrowableArray<Entry> sorted = TRY(listOf(memory, entries));
  // The map has no order of its own. Keys compare by bytes, so "Z" comes before "a".
  std::ranges::sort(sorted.items(), {}, &Entry::key);
  TRY(out.write("Cached hosts ("));
  TRY(input::writeDecimal(out, sorted.size()));
  TRY(out.write("):\n"));
  // Read once, so that the rows are measured against the same moment.
  const std::int64_t current_time = now();
  for (const Entry& entry : sorted.items()) {
    TRY(input::writeAll(out, {"  ", entry.key}));
    TRY(writeAge(out, entry.timestamp, current_time));
    TRY(out.write("\n"));
  }
  return 0;
}

}  // namespace

Result<std::uint8_t> run(const SshCacheOptions& options, const Surroundings& surroundings, input::Writer& out,
                         input::Writer& err) noexcept {
  // Everything the operation reads lives until it returns.
  config::Arena memory;
  const platform::AllocatedPath path = TRY(cachePath(memory, surroundings.environment));
  if (options.clear.value) return clearCache(path, out);
  if (options.add.value) return addHost(memory, path.view(), *options.add.value, surroundings.now, out, err);
  if (options.remove.value) return removeHost(memory, path.view(), *options.remove.value, out, err);
  if (options.host.value) return checkHost(memory, path.view(), *options.host.value, out, err);
  return listHosts(memory, path.view(), surroundings.now, out);
}

}  // namespace nimbrel::cli::sshCache
