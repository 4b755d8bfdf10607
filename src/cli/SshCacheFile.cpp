/*
 * Saves the ssh cache and narrows the permissions of an open file. save checks all entries, then
 * passes replaceFile a callback that streams the ones young enough, one line each, so the whole
 * text is not built up here. Errors travel back through Result, and save renames one of them for
 * its callers.
 */
#include "cli/SshCacheFile.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <ctime>
#include <utility>

#include "base/Writer.h"
#include "cli/FileSystemError.h"
#include "cli/ReplaceFile.h"

namespace nimbrel::cli::sshCache {

namespace {

constexpr std::int64_t seconds_per_day = 86400;
constexpr mode_t owner_only = 0600;

bool breaksLines(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

// Only the key must not hold a bar: the value is the last field, so the first two bars of a line
// still end the key and the timestamp.
bool isWritable(const Entry& entry) {
  return !breaksLines(entry.key) && entry.key.find('|') == std::string_view::npos && !breaksLines(entry.value);
}

// Whole days from the entry's time to `now`, rounded toward zero, past the limit.
bool isTooOld(std::int64_t timestamp, std::int64_t now, std::uint32_t limit_days) {
  std::int64_t age = 0;
  // An overflow leaves no usable age, so the order of the two times decides: the smallest int64
  // counts as too old, a time far in the future does not.
  if (__builtin_sub_overflow(now, timestamp, &age)) return now > timestamp;
  return age / seconds_per_day > std::int64_t(limit_days);
}

Result<void> writeEntries(input::Writer& out, std::span<const Entry> entries,
                          std::optional<std::uint32_t> age_limit_days, Clock now) {
  // One reading serves all entries; without a limit the clock is not called.
  const std::int64_t current_time = age_limit_days ? now() : 0;
  for (const Entry& entry : entries) {
    if (age_limit_days && isTooOld(entry.timestamp, current_time, *age_limit_days)) continue;
    TRY(out.write(entry.key));
    TRY(out.write("|"));
    TRY(input::writeDecimal(out, entry.timestamp));
    TRY(out.write("|"));
    TRY(out.write(entry.value));
    TRY(out.write("\n"));
  }
  return {};
}

}  // namespace

std::int64_t realTimeSeconds() noexcept {
  timespec now;
  if (::clock_gettime(CLOCK_REALTIME, &now) != 0) return 0;
  return now.tv_sec;
}

Result<void> fixPermissions(int descriptor) noexcept {
  struct stat status;
  if (::fstat(descriptor, &status) != 0) return fail(fileSystemError(errno));
  if ((status.st_mode & 07777) == owner_only) return {};
  // A signal may interrupt the change, which is then tried again.
  while (::fchmod(descriptor, owner_only) != 0) {
    if (errno != EINTR) return fail(fileSystemError(errno));
  }
  return {};
}

Result<void> save(std::string_view path, std::span<const Entry> entries, std::optional<std::uint32_t> age_limit_days,
                  Clock now) noexcept {
  // A separate pass, so that a bad last entry is found before replaceFile is called.
  for (const Entry& entry : entries) {
    if (!isWritable(entry)) return fail(Error::InvalidData);
  }
  const Result<void> replaced = replaceFile(path, owner_only, [&](input::Writer& out) {
    return writeEntries(out, entries, age_limit_days, now);
  });
  if (!replaced && replaced.error() == Error::BadPathName) return fail(Error::InvalidCachePath);
  return replaced;
}

}  // namespace nimbrel::cli::sshCache
