#pragma once

// The last few images that had to be scaled or re-encoded for a model, by
// path and file stamp, so that an unchanged file is fitted once. At most
// eight entries, one per path, dropped first in, first out by the time they
// were stored; a lookup changes no order. Any thread: one lock guards the
// entries and is never held while an image is fitted.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "agent/tools/images/AgentToolImageEncoded.h"

namespace vorlix::AgentToolImageAttachment {

// What the file system says of a file, as far as a stamp needs it.
struct FileAttributes {
  // Seconds since 1970; none when the file system gives no date.
  std::optional<double> modificationDate;
};

class FittedCache {
 public:
  static constexpr std::size_t capacity = 8;

  struct Key {
    std::string path;
    std::string stamp;
    friend bool operator==(const Key&, const Key&) = default;
  };

  FittedCache() = default;
  FittedCache(const FittedCache&) = delete;
  FittedCache& operator=(const FittedCache&) = delete;

  // The one cache of the process, made on first use.
  static FittedCache& shared();

  // "<modification date>:<byte count>", the date in seconds as the shortest
  // decimal that reads back the same, always with a fraction
  // ("1700000000.0:3"); 0.0 when there is no date.
  static std::string fileStamp(const FileAttributes& attributes, std::span<const std::uint8_t> bytes);
  // None when the file system cannot say.
  static std::optional<FileAttributes> attributesOf(const std::string& path);

  std::optional<Encoded> lookup(const std::string& path, const std::string& stamp) const;
  // Replaces the path's entry, whatever its stamp, as the newest one.
  void store(const std::string& path, const std::string& stamp, Encoded value);
  // The keys of the entries, oldest first.
  std::vector<Key> keys() const;

 private:
  struct Entry {
    Key key;
    Encoded value;
  };

  mutable std::mutex lock_;
  std::deque<Entry> entries_;
};

}  // namespace vorlix::AgentToolImageAttachment
