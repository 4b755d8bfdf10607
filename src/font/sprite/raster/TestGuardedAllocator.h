#pragma once

// An allocator for tests that catch reads and writes past a buffer: every
// block ends right where an inaccessible page begins, so touching one byte
// past it faults.

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>

#include "base/Allocator.h"

namespace nimbrel::raster {

class GuardedAllocator : public Allocator {
 public:
  void* allocate(std::size_t size, std::size_t) noexcept override {
    const std::size_t mapped = usable(size) + page();
    void* base = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (base == MAP_FAILED) return nullptr;
    std::uint8_t* const guard = static_cast<std::uint8_t*>(base) + usable(size);
    if (mprotect(guard, page(), PROT_NONE) != 0) return nullptr;
    return guard - size;
  }
  bool resize(void*, std::size_t, std::size_t, std::size_t) noexcept override { return false; }
  void free(void* block, std::size_t size, std::size_t) noexcept override {
    munmap(static_cast<std::uint8_t*>(block) + size - usable(size), usable(size) + page());
  }

 private:
  static std::size_t page() { return std::size_t(sysconf(_SC_PAGESIZE)); }
  static std::size_t usable(std::size_t size) { return (size + page() - 1) / page() * page(); }
};

}  // namespace nimbrel::raster
