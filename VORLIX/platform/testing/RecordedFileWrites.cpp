/*
 * Wraps a store's write function so that each write is noted and then passed on to the function it
 * had before.
 */
#include "platform/testing/RecordedFileWrites.h"

#include "platform/AgentSessionWritesQueue.h"

namespace vorlix::testing {

RecordedFileWrites::~RecordedFileWrites() { agentSessionWritesQueue().sync(); }

void RecordedFileWrites::watch(JSONFileStoreBase& store) {
  store.writeFile = [this, write = store.writeFile](const std::filesystem::path& url, std::string_view bytes) {
    {
      // The lock covers only the note and is released before the real write runs.
      const std::scoped_lock held(lock_);
      writes_.push_back({url.filename().string(), std::string(bytes)});
    }
    return write(url, bytes);
  };
}

std::vector<RecordedFileWrites::Write> RecordedFileWrites::writes() {
  agentSessionWritesQueue().sync();
  const std::scoped_lock held(lock_);
  return writes_;
}

}  // namespace vorlix::testing
