#pragma once

// What a crash report tells of the work the crashing thread was doing: which
// of a surface's threads it is, and that surface's size. Each thread has its
// own record; a scope sets it and clears it on every way out.

#include <array>
#include <atomic>
#include <cstdint>
#include <string_view>

#include "base/GridSize.h"

namespace nimbrel::crash {

// A surface's size as a crash reads it: eight relaxed atomics the surface
// stores on every resize, so the signal handler reads them without a lock.
class SizeSource {
 public:
  void store(const RendererSize& size) noexcept;
  RendererSize load() const noexcept;

 private:
  std::array<std::atomic<std::uint32_t>, 8> values_{};
};

enum class ThreadType : std::uint8_t { main = 0, renderer = 1, io = 2 };

// The word a report tags the thread with.
std::string_view threadTypeName(ThreadType type) noexcept;

struct ThreadContext {
  // The size of the surface the thread is working for; none when the thread
  // works for no surface in particular.
  const SizeSource* size = nullptr;
  ThreadType type = ThreadType::main;
  bool present = false;
};

// The calling thread's record.
const ThreadContext& threadContext() noexcept;

// For thread mains and for calls that act on one surface: the calling thread
// works for that surface until the scope ends, and has an alternate signal
// stack, so that a crash through stack overflow is still recorded. A scope
// inside another gives the outer one's record back when it ends.
class ThreadContextScope {
 public:
  ThreadContextScope(ThreadType type, const SizeSource* size) noexcept;
  ~ThreadContextScope();
  ThreadContextScope(const ThreadContextScope&) = delete;
  ThreadContextScope& operator=(const ThreadContextScope&) = delete;

 private:
  ThreadContext previous_;
};

// Gives the calling thread an alternate signal stack, once, unless it has one
// already; ours is released when the thread ends. A thread without one is still recorded, except when
// its own stack overflowed.
void installAltStack() noexcept;

}  // namespace nimbrel::crash
