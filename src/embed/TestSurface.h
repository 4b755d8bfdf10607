#pragma once

// For tests: headless surfaces made through the interface, on machines that
// can draw them.

#include <gtest/gtest.h>

#include <nimbrel/nimbrel.h>

#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "embed/SurfaceHandle.h"
#include "embed/TestApp.h"
#include "surface/TestSurface.h"
#include "terminal/TestStream.h"
#include "termio/TestPtyPair.h"

namespace nimbrel::testing {

// The rows of the surface's active screen, each followed by '|'.
inline std::u32string screenText(nimbrel_surface_t surface) {
  surface::CoreSurface& core = *embed::SurfaceHandle::of(surface).core;
  const std::lock_guard lock(core.renderer_state_mutex);
  std::u32string text;
  const terminal::Screen& screen = core.terminal.screen();
  for (std::uint32_t y = 0; y < screen.rows(); ++y) text += terminal::rowText(screen, y) + U"|";
  return text;
}

// Whether a row of the surface reads `row` exactly within a few seconds;
// the app mailbox is drained meanwhile, as an application would on its
// wakeups.
inline bool showsRow(nimbrel_app_t app, nimbrel_surface_t surface, std::string_view row) {
  const std::u32string wanted = U"|" + std::u32string(row.begin(), row.end()) + U"|";
  return termio::testing::eventually([&] {
    nimbrel_app_tick(app);
    return (U"|" + screenText(surface)).find(wanted) != std::u32string::npos;
  });
}

// A surface handle over a core surface without threads, pty or font, of
// 20 columns and 5 rows.
struct BareHandle {
  explicit BareHandle(std::vector<std::string_view> arguments = {}, Allocator& allocator = heapAllocator())
      : bare(20, 5, std::move(arguments), allocator), handle(bare.surface->app, nimbrel_surface_config_new()) {
    handle.core = bare.surface.get();
  }
  nimbrel_surface_t surface() { return handle.handle(); }
  surface::CoreSurface& core() { return *bare.surface; }

  surface::TestSurface bare;
  embed::SurfaceHandle handle;
};

// A headless surface whose child, cat, prints back each line it reads,
// after the terminal echoed it; skipped where none can be drawn.
class CatSurface : public ::testing::Test {
 protected:
  void SetUp() override {
    if (gpuMissing()) GTEST_SKIP() << "no usable EGL device";
    nimbrel_surface_config_s options = headless("direct:/bin/cat");
    options.userdata = &app.runtime;
    surface = nimbrel_surface_new(app.app, &options);
    ASSERT_NE(surface, nullptr);
  }
  void TearDown() override { nimbrel_surface_free(surface); }

  std::u32string screenText() { return testing::screenText(surface); }
  bool showsRow(std::string_view row) { return testing::showsRow(app.app, surface, row); }

  InterfaceApp app;
  nimbrel_surface_t surface = nullptr;
};

}  // namespace nimbrel::testing
