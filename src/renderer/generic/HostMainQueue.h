#pragma once

// The main queue of a layer an embedder shows: its jobs wait in a queue of
// the layer's own, and each post asks the embedder's post to run what
// waits. What is left at teardown runs from drain; an embedder's job that
// comes after finds the queue empty, and the last one frees it, so that no
// job reaches a freed layer.

#include <atomic>
#include <cstdint>
#include <utility>

#include "base/Error.h"
#include "renderer/generic/MainJobQueue.h"
#include "renderer/generic/PresentLayer.h"

namespace nimbrel::renderer::generic {

class HostMainQueue {
 public:
  // The embedder's post: runs job(data) on its main thread, called from
  // any thread.
  struct Post {
    void (*post)(void* userdata, void (*job)(void* data), void* data) = nullptr;
    void* userdata = nullptr;
  };

  // OutOfMemory.
  [[nodiscard]] static Result<HostMainQueue> make(Post host) noexcept;
  HostMainQueue(HostMainQueue&& other) noexcept : shared_(std::exchange(other.shared_, nullptr)) {}
  HostMainQueue& operator=(HostMainQueue&&) = delete;
  ~HostMainQueue();

  MainQueue queue() const noexcept { return {.post = &post, .userdata = shared_, .drain = &drain}; }

 private:
  struct Shared {
    Post host;
    MainJobQueue jobs;
    // The queue's own, and one for each embedder's job not run yet.
    std::atomic<std::uint64_t> references{1};
  };

  explicit HostMainQueue(Shared* shared) noexcept : shared_(shared) {}
  static void post(void* shared, void (*job)(void*), void* data) noexcept;
  static void drain(void* shared) noexcept;
  static void runPosted(void* shared) noexcept;
  static void release(Shared* shared) noexcept;

  Shared* shared_;
};

}  // namespace nimbrel::renderer::generic
