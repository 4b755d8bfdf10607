/*
 * Keeps fitted images in a deque searched by path and stamp. A caller builds the stamp from the
 * file's attributes and bytes, asks lookup, and after a miss fits the image and hands it to store.
 * Since the lock is held only within a single call, two threads that miss together may both fit
 * one file; the later store then replaces the earlier.
 */
#include "agent/tools/images/AgentToolImageFittedCache.h"

#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

namespace vorlix::AgentToolImageAttachment {
namespace {

// Fixed notation, so that a date never reads "1.7e+09".
std::string shortestDecimal(double value) {
  // Fixed notation can run long: the largest double has 309 digits before the point, the smallest
  // over 320 places after it. Both fit, so the error code needs no check.
  char text[400];
  const std::to_chars_result written = std::to_chars(std::begin(text), std::end(text), value, std::chars_format::fixed);
  std::string decimal(text, written.ptr);
  if (decimal.find('.') == std::string::npos) decimal += ".0";
  return decimal;
}

}  // namespace

FittedCache& FittedCache::shared() {
  static FittedCache cache;
  return cache;
}

std::string FittedCache::fileStamp(const FileAttributes& attributes, std::span<const std::uint8_t> bytes) {
  // A missing, infinite or NaN date becomes 0.0, which leaves the byte count as the only sign of a
  // change.
  const double date = attributes.modificationDate.value_or(0.0);
  return shortestDecimal(std::isfinite(date) ? date : 0.0) + ":" + std::to_string(bytes.size());
}

std::optional<FileAttributes> FittedCache::attributesOf(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return std::nullopt;
  const double seconds = static_cast<double>(status.st_mtim.tv_sec) + static_cast<double>(status.st_mtim.tv_nsec) / 1e9;
  return FileAttributes{.modificationDate = seconds};
}

std::optional<Encoded> FittedCache::lookup(const std::string& path, const std::string& stamp) const {
  const std::lock_guard guard(lock_);
  const Key key{path, stamp};
  const auto found = std::ranges::find(entries_, key, &Entry::key);
  if (found == entries_.end()) return std::nullopt;
  return found->value;
}

void FittedCache::store(const std::string& path, const std::string& stamp, Encoded value) {
  const std::lock_guard guard(lock_);
  // Matching by path alone keeps one entry per path, so an outdated stamp takes up no slot.
  std::erase_if(entries_, [&path](const Entry& entry) { return entry.key.path == path; });
  entries_.push_back({{path, stamp}, std::move(value)});
  while (entries_.size() > capacity) entries_.pop_front();
}

std::vector<FittedCache::Key> FittedCache::keys() const {
  const std::lock_guard guard(lock_);
  std::vector<Key> keys;
  for (const Entry& entry : entries_) keys.push_back(entry.key);
  return keys;
}

}  // namespace vorlix::AgentToolImageAttachment
