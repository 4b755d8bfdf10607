#pragma once

// Bytes a surface message carries: held inline when they fit, borrowed when
// they live as long as the program, or an owned copy the receiver frees.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>

#include "base/Allocator.h"
#include "base/Error.h"

namespace nimbrel::termio {

struct WriteRequest {
  enum class Form : std::uint8_t { small, stable, alloc };

  struct Small {
    static constexpr std::size_t max = 255;
    std::array<std::uint8_t, max> data;
    std::uint8_t len;
  };
  struct Stable {
    const std::uint8_t* data;
    std::size_t len;
  };
  struct Alloc {
    Allocator* allocator;
    std::uint8_t* data;
    std::size_t len;
  };

  // Up to 255 bytes inline, longer ones as a copy from `allocator`, which
  // the request then owns. OutOfMemory when the copy cannot be had.
  [[nodiscard]] static Result<WriteRequest> init(Allocator& allocator, std::span<const std::uint8_t> bytes) noexcept;
  // Bytes that outlive every message; never freed.
  [[nodiscard]] static WriteRequest initStable(std::span<const std::uint8_t> bytes) noexcept;

  std::span<const std::uint8_t> bytes() const noexcept;

  union {
    Small small;
    Stable stable;
    Alloc alloc;
  } payload;
  Form form;
};

static_assert(std::is_trivially_copyable_v<WriteRequest>);
static_assert(sizeof(WriteRequest) == 264);

// Frees the owned copy of the alloc form.
void dispose(const WriteRequest& request) noexcept;

}  // namespace nimbrel::termio
