/*
 * Computes the premultiplied clear colour that equals the background pass's output, or none when
 * that pass converts its colour.
 */
#include "renderer/BackgroundClear.h"

namespace nimbrel::renderer {

std::optional<std::array<double, 4>> backgroundClearColor(const Uniforms& uniforms) noexcept {
  if (uniforms.use_display_p3 || uniforms.use_linear_blending) return std::nullopt;
  // In single precision, as the shader computes it.
  const auto unorm = [](std::uint8_t byte) { return static_cast<float>(byte) / 255.0f; };
  // Alpha itself is not multiplied: bytes 255, 0, 0, 51 give 0.2, 0, 0, 0.2.
  const float alpha = unorm(uniforms.bg_color[3]);
  return std::array<double, 4>{unorm(uniforms.bg_color[0]) * alpha, unorm(uniforms.bg_color[1]) * alpha,
                               unorm(uniforms.bg_color[2]) * alpha, alpha};
}

}  // namespace nimbrel::renderer
