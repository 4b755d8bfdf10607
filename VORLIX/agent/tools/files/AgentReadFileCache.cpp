/*
 * Caches the contents of files read during a turn, with one bucket per turn that forgets its least
 * recently used files first. The public calls are coroutines: each packs its work into a function,
 * has it run on the cache's queue and resumes with the result. The buckets are touched only inside
 * those functions and have no lock of their own, so new code must reach them the same way. Within
 * a bucket a map finds nodes by path and a linked list through the same nodes keeps the order of
 * use.
 */
#include "agent/tools/files/AgentReadFileCache.h"

#include <functional>
#include <utility>

#include "base/Continuation.h"

namespace vorlix {

// The list runs from `head` through `next` links to `tail`; `entries` holds
// the same nodes by path, and `bytes` the sum of their contents' lengths.
struct AgentReadFileCache::Bucket {
  std::optional<std::string> lookup(const std::string& path, double mtime, std::int64_t size) {
    const auto found = entries.find(path);
    // Both the modification time and the size must match exactly, or the contents count as
    // outdated. The old node stays in place until an insert for the path overwrites it or it is
    // evicted.
    if (found == entries.end() || found->second->mtime != mtime || found->second->size != size) return std::nullopt;
    moveToFront(found->second);
    return found->second->contents;
  }

  // The file just stored is at the front, so evicting from the tail reaches it last. The byte
  // limit stops at one entry, which lets a single file larger than the limit stay cached.
  void insert(std::string path, std::int64_t size, std::string contents, double mtime) {
    if (const auto found = entries.find(path); found != entries.end()) {
      Node& node = *found->second;
      // The old length has to come off before the contents are replaced: going from 100 bytes to
      // 40 must lower the sum by 60.
      bytes -= static_cast<std::int64_t>(node.contents.size());
      node.mtime = mtime;
      node.size = size;
      node.contents = std::move(contents);
      bytes += static_cast<std::int64_t>(node.contents.size());
      moveToFront(found->second);
    } else {
      auto node = std::make_shared<Node>(std::move(path), mtime, size, std::move(contents));
      bytes += static_cast<std::int64_t>(node->contents.size());
      // The path was moved into the node, so the key has to be copied from there.
      entries.emplace(node->path, node);
      pushFront(node);
    }
    while (entries.size() > entryLimit) evictTail();
    while (bytes > byteLimit && entries.size() >= 2) evictTail();
  }

  void pushFront(const std::shared_ptr<Node>& node) {
    node->prev.reset();
    node->next = head;
    if (head) {
      head->prev = node;
    } else {
      // An empty list has no tail yet, so its first node becomes both ends.
      tail = node.get();
    }
    head = node;
  }

  void moveToFront(const std::shared_ptr<Node>& node) {
    // Needed for more than speed: the head has no predecessor, and the lines below use the
    // predecessor without a check.
    if (head == node) return;
    const std::shared_ptr<Node> before = node->prev.lock();
    before->next = node->next;
    if (node->next) {
      node->next->prev = before;
    } else {
      // The node was the tail, so its predecessor takes over that end before the node goes to the
      // front.
      tail = before.get();
    }
    pushFront(node);
  }

  void evictTail() {
    // A plain pointer is enough, because the map still owns the node after the list lets go of it.
    // The map entry therefore has to be erased last.
    Node* const last = tail;
    bytes -= static_cast<std::int64_t>(last->contents.size());
    if (const std::shared_ptr<Node> before = last->prev.lock()) {
      tail = before.get();
      before->next.reset();
    } else {
      tail = nullptr;
      head.reset();
    }
    // Looking the entry up first means that the path, which lives in the node itself, is no longer
    // needed when the node is destroyed.
    entries.erase(entries.find(last->path));
  }

  // Lists the paths from the most to the least recently used, without changing that order.
  BucketView view() const {
    BucketView seen{.paths = {}, .bytes = bytes};
    for (const Node* node = head.get(); node != nullptr; node = node->next.get()) seen.paths.push_back(node->path);
    return seen;
  }

  std::unordered_map<std::string, std::shared_ptr<Node>> entries;
  std::shared_ptr<Node> head;
  // Does not own its node; null exactly when the list is empty.
  Node* tail = nullptr;
  std::int64_t bytes = 0;
};

AgentReadFileCache::Node::Node(std::string path, double mtime, std::int64_t size, std::string contents)
    : path(std::move(path)), mtime(mtime), size(size), contents(std::move(contents)) {}

// Each successor held by nothing else is taken off the chain before it goes,
// so a long list is released one node at a time.
AgentReadFileCache::Node::~Node() {
  // Left to the member's own destruction, each node would destroy the next from within its
  // destructor, and a long list could exhaust the stack.
  std::shared_ptr<Node> successor = std::move(next);
  while (successor && successor.use_count() == 1) successor = std::move(successor->next);
}

AgentReadFileCache::AgentReadFileCache() = default;

AgentReadFileCache::~AgentReadFileCache() = default;

AgentReadFileCache& AgentReadFileCache::shared() {
  static AgentReadFileCache cache;
  return cache;
}

// Takes the function by reference and moves it onto the queue, so the caller's variable must live
// until then. It does, as a local of a coroutine that is waiting here.
template <class T>
Task<T> AgentReadFileCache::onQueue(std::function<T()>& operation) {
  const std::function<void(Continuation<T>)> start = [this, &operation](Continuation<T> done) {
    queue_.async([operation = std::move(operation), done] { done.resume(operation()); });
  };
  co_return co_await withContinuation<T>(start);
}

// The arguments come by value because the coroutine can outlast the caller's own variables.
Task<std::optional<std::string>> AgentReadFileCache::lookup(UUID turn, std::string path, double mtime,
                                                            std::int64_t size) {
  std::function<std::optional<std::string>()> operation = [this, turn, path = std::move(path), mtime, size] {
    const auto bucket = buckets_.find(turn);
    // A turn without a bucket is simply a miss; unlike an insert, a lookup creates none.
    return bucket == buckets_.end() ? std::nullopt : bucket->second->lookup(path, mtime, size);
  };
  co_return co_await onQueue(operation);
}

Task<void> AgentReadFileCache::insert(UUID turn, std::string path, std::int64_t size, std::string contents,
                                      double mtime) {
  // Marked mutable so that the captured strings can be moved on into the bucket instead of copied.
  std::function<bool()> operation = [this, turn, path = std::move(path), size, contents = std::move(contents),
                                     mtime]() mutable {
    std::unique_ptr<Bucket>& bucket = buckets_[turn];
    if (!bucket) bucket = std::make_unique<Bucket>();
    bucket->insert(std::move(path), size, std::move(contents), mtime);
    // The value means nothing to the caller, but onQueue passes on a result and so needs one.
    return true;
  };
  co_await onQueue(operation);
}

Task<void> AgentReadFileCache::removeBucket(UUID turn) {
  // Erasing a turn that has no bucket does nothing, so removing it twice is harmless.
  std::function<bool()> operation = [this, turn] { return buckets_.erase(turn) > 0; };
  co_await onQueue(operation);
}

Task<std::map<UUID, AgentReadFileCache::BucketView>> AgentReadFileCache::buckets() {
  std::function<std::map<UUID, BucketView>()> operation = [this] {
    std::map<UUID, BucketView> views;
    // Builds copies while on the queue, so the caller gets a snapshot that later inserts do not
    // change.
    for (const auto& [turn, bucket] : buckets_) views.emplace(turn, bucket->view());
    return views;
  };
  co_return co_await onQueue(operation);
}

}  // namespace vorlix
