#pragma once

// Where secret detection reads the values kept in the access-key vault: a
// slot the vault's store installs itself into. Until then, and after it
// leaves, the snapshot is empty.

#include <string>
#include <vector>

namespace vorlix {

class AccessKeyValueSnapshot {
 public:
  virtual ~AccessKeyValueSnapshot() = default;

  // The stored values of at least 10 characters, longest first. Any thread:
  // the source guards its copy with its own lock.
  virtual std::vector<std::string> valueSnapshot() const = 0;

  // The installed source, else one that holds nothing. Any thread.
  static const AccessKeyValueSnapshot& installed();
  // None puts the empty one back. The caller keeps it alive while installed
  // and while a scan may still read it.
  static void install(const AccessKeyValueSnapshot* source);
};

}  // namespace vorlix
