#pragma once

// The text of files read within one agent turn, kept in memory so that a
// repeated read of an unchanged file is answered without the disk: one
// bucket per turn id, each a least-recently-used list of at most 128 files
// and 16 MiB of UTF-8 (a single larger file stays while it is alone). The
// operations run one at a time on the cache's own queue and are awaited;
// the files themselves are read by the callers.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/SerialQueue.h"
#include "base/Task.h"
#include "base/UUID.h"

namespace vorlix {

class AgentReadFileCache {
 public:
  static constexpr std::size_t entryLimit = 128;
  static constexpr std::int64_t byteLimit = 16 * 1024 * 1024;

  // One cached file. `prev` is weak so that the list holds no cycle; a node
  // releases the chain of its successors in a loop, never by recursion.
  struct Node {
    Node(std::string path, double mtime, std::int64_t size, std::string contents);
    ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    std::string path;
    double mtime;
    std::int64_t size;
    std::string contents;
    std::weak_ptr<Node> prev;
    std::shared_ptr<Node> next;
  };

  // A bucket as a test or a driver sees it: paths from the most recently
  // used to the least, and the bytes of their contents.
  struct BucketView {
    std::vector<std::string> paths;
    std::int64_t bytes = 0;
    friend bool operator==(const BucketView&, const BucketView&) = default;
  };

  AgentReadFileCache();
  ~AgentReadFileCache();
  AgentReadFileCache(const AgentReadFileCache&) = delete;
  AgentReadFileCache& operator=(const AgentReadFileCache&) = delete;

  static AgentReadFileCache& shared();

  // The contents when the turn holds the path read at exactly this time and
  // size, which then becomes the most recently used; otherwise nothing, and
  // nothing changes.
  Task<std::optional<std::string>> lookup(UUID turn, std::string path, double mtime, std::int64_t size);
  Task<void> insert(UUID turn, std::string path, std::int64_t size, std::string contents, double mtime);
  Task<void> removeBucket(UUID turn);
  Task<std::map<UUID, BucketView>> buckets();

 private:
  struct Bucket;

  template <class T>
  Task<T> onQueue(std::function<T()>& operation);

  // Touched on queue_ only.
  std::unordered_map<UUID, std::unique_ptr<Bucket>> buckets_;
  // Last: it runs the jobs still queued before the buckets go.
  SerialQueue queue_{"com.densworthy.vorlix.read-file-cache"};
};

}  // namespace vorlix
