#pragma once

// The custom shaders' per-frame values the draw fills in: the clock, the
// target's resolution, the cursor's rectangle and colour with the time they
// last changed, and the focus with the time it was gained.

#include <chrono>
#include <optional>

#include "renderer/CellContents.h"
#include "renderer/ShadertoyGlobals.h"
#include "renderer/generic/ScreenUniforms.h"

namespace nimbrel::renderer::generic {

class ShaderClock {
 public:
  using Clock = std::chrono::steady_clock;

  // One frame drawn at `now` into a `width` × `height` target.
  void frame(shadertoy::Globals& globals, Clock::time_point now, std::uint32_t width, std::uint32_t height,
             const CellContents& contents, const ScreenSize& screen, bool focused) noexcept;

 private:
  std::optional<Clock::time_point> start_;
  Clock::time_point last_{};
  bool focused_ = false;
};

}  // namespace nimbrel::renderer::generic
