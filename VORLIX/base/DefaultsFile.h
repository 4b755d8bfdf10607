#pragma once

// The defaults file, "defaults.json": one JSON object shared by every process
// of the user. A write takes an exclusive lock on "defaults.json.lock" beside
// it (waiting at most 1 s, then going ahead unlocked with an error line),
// re-reads the file, changes only the keys it was given, and replaces the
// file with a new one (mode 0600, in a folder of mode 0700), so that no
// reader ever sees half a file and no other process's key is dropped.
//
// A file that is not a JSON object is renamed to
// "defaults.json.corrupt-<UTC time, "-" for ":">", logged once, reported as
// kept aside to the store failure reporter, and read as empty: nothing is
// overwritten silently.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "base/DefaultsValue.h"

namespace vorlix {

class DefaultsFile {
 public:
  static constexpr std::string_view file_name = "defaults.json";

  using Members = std::map<std::string, DefaultsValue, std::less<>>;
  // A key's new value, or nothing to remove it.
  using Changes = std::map<std::string, std::optional<DefaultsValue>, std::less<>>;

  explicit DefaultsFile(std::filesystem::path folder);

  const std::filesystem::path& folder() const { return folder_; }
  std::filesystem::path path() const;

  // Members that hold no value (null) are left out. None for a missing file.
  Members read() const;
  // The members in the file after the write, or nothing when it failed (the
  // failure is logged, and the file stays as it was).
  std::optional<Members> write(const Changes& changes) const;

 private:
  std::filesystem::path folder_;
};

}  // namespace vorlix
