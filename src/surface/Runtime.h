#pragma once

// What the application runtime gives the core when it creates the app: its
// userdata, whether the platform has a selection clipboard, and the callbacks
// the core calls. Surfaces reach it through their runtime surface, which adds
// the surface's own userdata.

#include <cstddef>

#include "termio/Clipboard.h"

namespace nimbrel::surface {

using termio::Clipboard;

// One MIME type ("text/plain", "text/html") and its data, both zero-terminated.
struct ClipboardContent {
  const char* mime;
  const char* data;
};

// Puts `count` contents on a clipboard, with the surface's userdata. It runs
// with the surface's renderer-state mutex held, so it must not call back into
// the surface, and it must copy what it keeps: the contents are freed when it
// returns. The core passes `confirm` false.
using WriteClipboardCallback = void (*)(void* userdata, Clipboard clipboard, const ClipboardContent* contents,
                                        std::size_t count, bool confirm);

struct RuntimeOptions {
  void* userdata = nullptr;  // the application's
  // The platform has a selection clipboard besides the standard one.
  bool supports_selection_clipboard = false;
  // A runtime without one has no clipboard to write.
  WriteClipboardCallback write_clipboard_cb = nullptr;
};

// A surface's side of the runtime: the app's options, which outlive the
// surface, and the userdata handed to the callbacks for this surface.
struct RuntimeSurface {
  const RuntimeOptions* app = nullptr;
  void* userdata = nullptr;
};

}  // namespace nimbrel::surface
