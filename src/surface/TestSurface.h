#pragma once

// For tests: a surface over a small terminal fed through the terminal-only
// stream, its configuration from command-line arguments, and a runtime whose
// write-clipboard callback records every call.

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/ConfigTesting.h"
#include "surface/CoreSurface.h"
#include "terminal/TerminalStream.h"

namespace nimbrel::surface {

struct ClipboardWrite {
  Clipboard clipboard;
  std::vector<std::pair<std::string, std::string>> contents;  // MIME type, data
  bool confirm;

  bool operator==(const ClipboardWrite&) const = default;
};

class RecordingRuntime {
 public:
  explicit RecordingRuntime(bool supports_selection_clipboard = false) {
    options.supports_selection_clipboard = supports_selection_clipboard;
    options.write_clipboard_cb = &record;
  }
  RecordingRuntime(const RecordingRuntime&) = delete;
  RecordingRuntime& operator=(const RecordingRuntime&) = delete;

  RuntimeSurface surface() { return {.app = &options, .userdata = this}; }

  RuntimeOptions options;
  std::vector<ClipboardWrite> writes;

 private:
  static void record(void* userdata, Clipboard clipboard, const ClipboardContent* contents, std::size_t count,
                     bool confirm) {
    ClipboardWrite write{clipboard, {}, confirm};
    for (std::size_t i = 0; i < count; ++i) write.contents.emplace_back(contents[i].mime, contents[i].data);
    static_cast<RecordingRuntime*>(userdata)->writes.push_back(std::move(write));
  }
};

// A surface of `cols` × `rows` configured by "--key=value" arguments.
class TestSurface {
 public:
  TestSurface(std::uint16_t cols, std::uint16_t rows, std::vector<std::string_view> arguments = {},
              Allocator& allocator = heapAllocator(), bool supports_selection_clipboard = false)
      : runtime(supports_selection_clipboard) {
    const std::unique_ptr<config::Config> config = nimbrel::testing::configFromArgs(std::move(arguments));
    surface = std::make_unique<CoreSurface>(allocator, *terminal::Terminal::init(allocator, {.cols = cols, .rows = rows}),
                                            runtime.surface(), *DerivedConfig::init(allocator, *config));
    stream = std::make_unique<terminal::TerminalStream<terminal::StreamHandler>>(
        terminal::StreamHandler(surface->terminal));
  }

  void feed(std::string_view bytes) { stream->nextSlice(bytes); }
  terminal::Screen& screen() { return surface->terminal.screen(); }
  // The cell at column x, row y of the active area.
  terminal::Pin at(std::uint16_t x, std::uint32_t y) {
    return *screen().pages.pin({terminal::point::Tag::active, x, y});
  }

  RecordingRuntime runtime;
  std::unique_ptr<CoreSurface> surface;
  std::unique_ptr<terminal::TerminalStream<terminal::StreamHandler>> stream;
};

}  // namespace nimbrel::surface
