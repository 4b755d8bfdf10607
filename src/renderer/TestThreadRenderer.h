#pragma once

// For tests: a renderer thread's renderer that does nothing; tests override
// the calls they watch.

#include "renderer/Thread.h"

namespace nimbrel::renderer::testing {

class IdleThreadRenderer : public ThreadRenderer {
 public:
  Result<void> updateFrame(bool) noexcept override { return {}; }
  Result<void> drawFrame(bool) noexcept override { return {}; }
  void setFocus(bool) noexcept override {}
  bool hasCustomShaders() const noexcept override { return false; }
  void releaseTargets() noexcept override {}
  void changeFontGrid(font::SharedGrid&) noexcept override {}
  void resize(const SurfaceSize&) noexcept override {}
  Result<void> changeConfig(const generic::DerivedConfig&) noexcept override { return {}; }
  void setSearchMatches(std::optional<SearchMatches>) noexcept override {}
  void setSearchSelected(std::optional<SearchMatch>) noexcept override {}
};

}  // namespace nimbrel::renderer::testing
