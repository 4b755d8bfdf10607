#pragma once

// Helpers of the image loading tests: commands built directly, fixture
// files, and a directory in the build tree, outside every temporary directory.

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/kitty/Command.h"

namespace nimbrel::terminal::kitty::graphics::testing {

using Bytes = std::vector<std::uint8_t>;

inline std::span<const std::uint8_t> asBytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// A transmit command with `payload` as its decoded data.
inline Command transmit(const Transmission& transmission, std::span<const std::uint8_t> payload = {},
                        Allocator& allocator = heapAllocator()) {
  ByteBuffer data(allocator);
  if (!data.append(payload)) throw std::bad_alloc();
  return Command{Transmit{transmission}, Quiet::all, std::move(data)};
}

inline Command transmit(const Transmission& transmission, std::string_view payload) {
  return transmit(transmission, asBytes(payload));
}

inline Bytes readFixture(const std::string& name) {
  std::ifstream in(std::string(NIMBREL_FIXTURES_DIR "/png/") + name, std::ios::binary);
  if (!in) throw std::runtime_error("missing fixture " + name);
  return {std::istreambuf_iterator<char>(in), {}};
}

inline Bytes zlibCompress(const Bytes& bytes) {
  uLongf size = compressBound(uLong(bytes.size()));
  Bytes out(size);
  if (compress2(out.data(), &size, bytes.data(), uLong(bytes.size()), 6) != Z_OK) throw std::runtime_error("zlib");
  out.resize(size);
  return out;
}

// Blocks cut one after another from one large reservation of address space,
// the last of which grows and shrinks in place: a buffer filled to hundreds
// of megabytes is then written once, never copied to a larger block.
class GrowInPlaceAllocator final : public Allocator {
 public:
  GrowInPlaceAllocator() {
    void* const region = ::mmap(nullptr, reserved, PROT_READ | PROT_WRITE,
                                MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (region == MAP_FAILED) throw std::bad_alloc();
    base_ = static_cast<char*>(region);
  }
  ~GrowInPlaceAllocator() override { ::munmap(base_, reserved); }
  GrowInPlaceAllocator(const GrowInPlaceAllocator&) = delete;
  GrowInPlaceAllocator& operator=(const GrowInPlaceAllocator&) = delete;

  void* allocate(std::size_t size, std::size_t alignment) noexcept override {
    const std::size_t start = (used_ + alignment - 1) & ~(alignment - 1);
    if (size > reserved - start) return nullptr;
    last_ = start;
    used_ = start + size;
    live_bytes += size;
    return base_ + start;
  }
  bool resize(void* block, std::size_t old_size, std::size_t new_size, std::size_t) noexcept override {
    const std::size_t start = std::size_t(static_cast<char*>(block) - base_);
    if (start != last_ || new_size > reserved - start) return new_size <= old_size;
    used_ = start + new_size;
    live_bytes = live_bytes - old_size + new_size;
    return true;
  }
  void free(void* block, std::size_t size, std::size_t) noexcept override {
    if (std::size_t(static_cast<char*>(block) - base_) == last_) used_ = last_;
    live_bytes -= size;
  }

  std::size_t live_bytes = 0;

 private:
  static constexpr std::size_t reserved = std::size_t(4) << 30;

  char* base_;
  std::size_t used_ = 0;
  std::size_t last_ = 0;
};

inline Bytes bytesOf(const ByteBuffer& buffer) { return {buffer.bytes().begin(), buffer.bytes().end()}; }

// A fresh directory under the working directory (the build tree), removed
// with its contents at the end. Tests of temporary-directory rules need
// files that no default temporary directory holds.
class LocalDirectory {
 public:
  // In the working directory, or in /var/tmp when that lies in one of the
  // temporary directories itself (a build tree cloned under /tmp).
  LocalDirectory() {
    std::filesystem::path parent = std::filesystem::current_path();
    if (inTemporaryDirectory(parent.string())) parent = "/var/tmp";
    std::string pattern = (parent / "kitty-media-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a directory");
    path_ = std::filesystem::canonical(pattern);
  }
  ~LocalDirectory() { std::filesystem::remove_all(path_); }
  LocalDirectory(const LocalDirectory&) = delete;
  LocalDirectory& operator=(const LocalDirectory&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string operator/(const std::string& relative) const { return (path_ / relative).string(); }

 private:
  static bool inTemporaryDirectory(const std::string& path) {
    return path.starts_with("/tmp/") || path.starts_with("/dev/shm/");
  }

  std::filesystem::path path_;
};

}  // namespace nimbrel::terminal::kitty::graphics::testing
