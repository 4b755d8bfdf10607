/*
 * Records what each thread is working on, for a signal handler that interrupts that same thread,
 * and gives the thread a separate stack for the handler to run on. Entering a scope saves the old
 * record, makes sure of the stack and puts the new values in place; leaving it puts the saved ones
 * back. Both hide the record through present while its fields change. Since each scope restores
 * what it found, scopes on one thread must end in the reverse order of their start.
 */
#include "crash/ThreadContext.h"

#include <signal.h>
#include <sys/mman.h>

#include <cstddef>

namespace nimbrel::crash {

namespace {

// The signal handler reads the record, so it must never be allocated lazily.
[[gnu::tls_model("initial-exec")]] thread_local ThreadContext context;

// Room for the handler's unwinding and, in sanitizer builds, its larger frames.
constexpr std::size_t alt_stack_size = 256 * 1024;

class AltStack {
 public:
  void install() noexcept {
    // Scopes call this each time they start, so a nested or later one on the same thread stops
    // here.
    if (base_ != nullptr) return;
    // One set up by someone else (a sanitizer's runtime) is kept.
    stack_t current{};
    // base_ stays null on this path, so the destructor leaves the foreign stack alone.
    if (::sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE) == 0) return;
    void* base = ::mmap(nullptr, alt_stack_size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
    if (base == MAP_FAILED) return;
    const stack_t stack{.ss_sp = base, .ss_flags = 0, .ss_size = alt_stack_size};
    if (::sigaltstack(&stack, nullptr) != 0) {
      ::munmap(base, alt_stack_size);
      return;
    }
    // Set only once the kernel has taken the stack: a non-null base_ means there is a mapping to
    // release.
    base_ = base;
  }

  ~AltStack() {
    if (base_ == nullptr) return;
    // Turned off before the unmapping, or a later signal on this thread would be delivered onto
    // memory that is gone.
    const stack_t off{.ss_sp = nullptr, .ss_flags = SS_DISABLE, .ss_size = 0};
    ::sigaltstack(&off, nullptr);
    ::munmap(base_, alt_stack_size);
  }

 private:
  void* base_ = nullptr;
};

thread_local AltStack alt_stack;

}  // namespace

void SizeSource::store(const RendererSize& size) noexcept {
  // load() relies on this order: index 0 is screen_width, 6 is padding_right and 7 is
  // padding_left.
  const std::array<std::uint32_t, 8> values = {size.screen_width, size.screen_height, size.cell_width,
                                               size.cell_height,  size.padding_top,   size.padding_bottom,
                                               size.padding_right, size.padding_left};
  for (std::size_t i = 0; i < values.size(); ++i) values_[i].store(values[i], std::memory_order_relaxed);
}

RendererSize SizeSource::load() const noexcept {
  const auto at = [&](std::size_t i) { return values_[i].load(std::memory_order_relaxed); };
  return {.screen_width = at(0),
          .screen_height = at(1),
          .cell_width = at(2),
          .cell_height = at(3),
          .padding_top = at(4),
          .padding_bottom = at(5),
          .padding_right = at(6),
          .padding_left = at(7)};
}

std::string_view threadTypeName(ThreadType type) noexcept {
  switch (type) {
    case ThreadType::main:
      return "main";
    case ThreadType::renderer:
      return "renderer";
    case ThreadType::io:
      return "io";
  }
  // Reached only by a value outside the three enumerators.
  return "main";
}

const ThreadContext& threadContext() noexcept { return context; }

// A signal on this thread sees the record either absent or whole.
ThreadContextScope::ThreadContextScope(ThreadType type, const SizeSource* size) noexcept : previous_(context) {
  installAltStack();
  // The fences keep the compiler from moving the field writes out of the span where present is
  // false. A handler on the same thread needs no stronger ordering.
  context.present = false;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  context.size = size;
  context.type = type;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  context.present = true;
}

ThreadContextScope::~ThreadContextScope() {
  context.present = false;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  // The saved fields go back before present does, so an outer record is never shown with the inner
  // one's size or type.
  context.size = previous_.size;
  context.type = previous_.type;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  context.present = previous_.present;
}

void installAltStack() noexcept { alt_stack.install(); }

}  // namespace nimbrel::crash
