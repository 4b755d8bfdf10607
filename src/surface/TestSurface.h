#pragma once

// For tests: an app whose runtime is a FakeRuntime, and surfaces on it over a
// small terminal fed through the terminal-only stream, configured by
// "--key=value" arguments. No thread runs.

#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "support/ConfigTesting.h"
#include "support/FakeRuntime.h"
#include "surface/CoreSurface.h"
#include "surface/EmbeddedApp.h"
#include "terminal/TerminalStream.h"

namespace nimbrel::surface {

using nimbrel::testing::ClipboardWrite;

class TestApp {
 public:
  explicit TestApp(std::vector<std::string_view> arguments = {}, bool supports_selection_clipboard = false)
      : runtime(supports_selection_clipboard),
        app(*EmbeddedApp::create(heapAllocator(), runtime.options,
                                 nimbrel::testing::configFromArgs(std::move(arguments)))) {}

  nimbrel::testing::FakeRuntime runtime;
  EmbeddedApp::Ptr app;
};

// A surface of `cols` × `rows`, on an app of its own or on `app`, listed by
// the app. Its handle is its address.
class TestSurface {
  // The app of a surface made without one; first, since `runtime` refers
  // into it.
  std::unique_ptr<TestApp> own_app_;

 public:
  TestSurface(std::uint16_t cols, std::uint16_t rows, std::vector<std::string_view> arguments = {},
              Allocator& allocator = heapAllocator(), bool supports_selection_clipboard = false)
      : own_app_(std::make_unique<TestApp>(arguments, supports_selection_clipboard)),
        runtime(own_app_->runtime) {
    make(*own_app_->app, cols, rows, std::move(arguments), allocator);
  }
  TestSurface(TestApp& app, std::uint16_t cols, std::uint16_t rows, std::vector<std::string_view> arguments = {},
              Allocator& allocator = heapAllocator())
      : runtime(app.runtime) {
    make(*app.app, cols, rows, std::move(arguments), allocator);
  }

  void feed(std::string_view bytes) { stream->nextSlice(bytes); }
  terminal::Screen& screen() { return surface->terminal.screen(); }
  // The cell at column x, row y of the active area.
  terminal::Pin at(std::uint16_t x, std::uint32_t y) {
    return *screen().pages.pin({terminal::point::Tag::active, x, y});
  }
  nimbrel_surface_t handle() const { return surface->runtime.handle; }

  nimbrel::testing::FakeRuntime& runtime;
  std::unique_ptr<CoreSurface> surface;
  SurfaceEntry entry{};
  std::unique_ptr<terminal::TerminalStream<terminal::StreamHandler>> stream;

 private:
  void make(EmbeddedApp& app, std::uint16_t cols, std::uint16_t rows, std::vector<std::string_view> arguments,
            Allocator& allocator) {
    const std::unique_ptr<config::Config> config = nimbrel::testing::configFromArgs(std::move(arguments));
    surface = std::make_unique<CoreSurface>(allocator, app, *terminal::Terminal::init(allocator, {.cols = cols, .rows = rows}),
                                            RuntimeSurface{.userdata = &runtime, .handle = nullptr},
                                            *DerivedConfig::init(allocator, *config), *platform::Async::init());
    surface->runtime.handle = reinterpret_cast<nimbrel_surface_t>(surface.get());
    entry = *app.core.addSurface(*surface);
    stream = std::make_unique<terminal::TerminalStream<terminal::StreamHandler>>(
        terminal::StreamHandler(surface->terminal));
  }
};

}  // namespace nimbrel::surface
