#pragma once

// For tests: a surface whose io thread runs a shell command on a real
// pseudo-terminal, and what its screen shows.

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <string_view>

#include "surface/TestSurface.h"
#include "terminal/TestStream.h"
#include "termio/TestSubprocess.h"

namespace nimbrel::surface::testing {

class PtySurface {
 public:
  // `command` for /bin/sh -c, on a surface of `size`; `start` runs it.
  PtySurface(const std::string& command, const termio::SurfaceSize& size)
      : PtySurface(termio::testing::ChildSetup{.args = {"/bin/sh", "-c", command}}, size) {}
  // The child of `setup`, whose size is the surface's.
  PtySurface(const termio::testing::ChildSetup& setup, const termio::SurfaceSize& size)
      : termio(heapAllocator(),
               {.terminal = surface.terminal, .renderer_state = surface.renderer_state_mutex,
                .io_mailbox = surface.io_mailbox, .app_mailbox = surface.app.core.mailbox,
                .surface = {&surface, s.entry.serial}, .renderer_wakeup = renderer_wakeup,
                .renderer = renderer, .stopping = surface.stopping},
               termio::DerivedConfig{}, size),
        child({.spec = termio::testing::childSpec(arena, setup)}) {
    surface.size = size;
  }
  ~PtySurface() {
    surface.stopping = true;
    io.stop();
  }
  PtySurface(const PtySurface&) = delete;
  PtySurface& operator=(const PtySurface&) = delete;

  [[nodiscard]] bool start() { return bool(io.start(termio, child)); }

  // Whether a row of the screen reads `text`.
  bool shows(std::u32string_view text) {
    const std::lock_guard lock(surface.renderer_state_mutex);
    const terminal::Screen& screen = surface.terminal.screen();
    for (std::uint32_t y = 0; y < screen.rows(); ++y) {
      if (terminal::rowText(screen, y) == text) return true;
    }
    return false;
  }

  TestSurface s{80, 24};
  CoreSurface& surface = *s.surface;
  platform::Async renderer_wakeup = *platform::Async::init();
  termio::testing::RecordingRenderer renderer;
  termio::Termio termio;
  config::Arena arena;
  termio::Exec::Subprocess child;
  termio::IoThread io = *termio::IoThread::init();
};

}  // namespace nimbrel::surface::testing
