#pragma once

// The limits a decoded image must keep to before its pixels are allocated.

#include <cstdint>

#include "base/Error.h"
#include "platform/log/Log.h"

namespace nimbrel::renderer {

// The most decoded pixels a background image may take: 4 GiB.
inline constexpr std::uint64_t max_image_bytes = std::uint64_t(1) << 32;

// An image wider or taller than the largest texture the GPU takes could never
// be uploaded: logged under `scope` as a decode failure ("decode err=...")
// and WuffsError.
[[nodiscard]] Result<void> checkTextureDimensions(Scope scope, std::uint32_t width, std::uint32_t height,
                                                  std::uint32_t max_texture_size) noexcept;

}  // namespace nimbrel::renderer
