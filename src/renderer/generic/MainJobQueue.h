#pragma once

// A main queue whose jobs wait until the main thread asks for them: for an
// embedder whose main thread polls rather than being called back.

#include <mutex>
#include <utility>
#include <vector>

#include "renderer/generic/PresentLayer.h"

namespace nimbrel::renderer::generic {

class MainJobQueue {
 public:
  MainQueue queue() noexcept { return {.post = &post, .userdata = this, .drain = &drain}; }
  // Runs the jobs posted so far; jobs they post wait for the next call.
  void runPending() noexcept;
  bool empty() noexcept;

 private:
  static void post(void* self, void (*job)(void*), void* data) noexcept;
  static void drain(void* self) noexcept { static_cast<MainJobQueue*>(self)->runPending(); }

  std::mutex mutex_;
  std::vector<std::pair<void (*)(void*), void*>> jobs_;
};

}  // namespace nimbrel::renderer::generic
