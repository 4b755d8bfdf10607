#include "renderer/Uniforms.h"

namespace nimbrel::renderer {

std::array<float, 16> orthoProjection(float left, float right, float top, float bottom) noexcept {
  const float width = right - left;
  const float height = bottom - top;
  // Columns: x scale, y scale, depth (m22 = -1), translation (m32 = 0, m33 = 1).
  return {2 / width, 0, 0, 0,  //
          0, 2 / height, 0, 0,  //
          0, 0, -1, 0,  //
          -(right + left) / width, -(bottom + top) / height, 0, 1};
}

}  // namespace nimbrel::renderer
