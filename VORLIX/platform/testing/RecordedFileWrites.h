#pragma once

// The whole-file writes of the file stores it watches, in the order they
// ran, each still made. Reading waits for the agent stores' write queue
// first, and so does going, so that no queued write outlives it.

#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "platform/JSONFileStore.h"

namespace vorlix::testing {

class RecordedFileWrites {
 public:
  struct Write {
    std::string fileName;
    std::string bytes;
    friend bool operator==(const Write&, const Write&) = default;
  };

  RecordedFileWrites() = default;
  RecordedFileWrites(const RecordedFileWrites&) = delete;
  RecordedFileWrites& operator=(const RecordedFileWrites&) = delete;
  ~RecordedFileWrites();

  void watch(JSONFileStoreBase& store);
  std::vector<Write> writes();
  std::size_t count() { return writes().size(); }

 private:
  std::mutex lock_;
  std::vector<Write> writes_;
};

}  // namespace vorlix::testing
