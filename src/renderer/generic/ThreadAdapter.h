#pragma once

// The renderer as its thread drives it: the thread's calls on the renderer,
// each frame's update reading the surface's shared render state.

#include "renderer/RenderState.h"
#include "renderer/Thread.h"
#include "renderer/generic/Renderer.h"

namespace nimbrel::renderer::generic {

class ThreadAdapter final : public ThreadRenderer {
 public:
  // Both outlive the adapter; the renderer has started presenting, and the
  // creating thread holds its render context no more.
  ThreadAdapter(Renderer& renderer, State& state) noexcept : renderer_(renderer), state_(state) {}

  // The renderer takes its render context for each of its GL calls, not
  // for the thread's life: the thread starts with none.
  void threadEnding() noexcept override;

  [[nodiscard]] Result<void> updateFrame(bool cursor_blink_visible) noexcept override;
  [[nodiscard]] Result<void> drawFrame(bool sync) noexcept override;
  [[nodiscard]] Result<void> drawFrameIfFree() noexcept override;
  bool frameWaiting() const noexcept override;
  bool cursorBlinks() const noexcept override;
  void setFocus(bool focused) noexcept override;
  bool hasCustomShaders() const noexcept override;
  void releaseTargets() noexcept override;
  void changeFontGrid(font::SharedGrid& grid) noexcept override;
  void resize(const SurfaceSize& size) noexcept override;
  [[nodiscard]] Result<void> changeConfig(const DerivedConfig& config) noexcept override;
  void setSearchMatches(std::optional<SearchMatches> matches) noexcept override;
  void setSearchSelected(std::optional<SearchMatch> selected) noexcept override;

 private:
  Renderer& renderer_;
  State& state_;
};

}  // namespace nimbrel::renderer::generic
