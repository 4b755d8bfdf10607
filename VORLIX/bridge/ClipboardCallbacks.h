#pragma once

// The core's clipboard and close requests for one pane. Reads are answered
// on a later turn of the main queue, never inside the core's tick: reading
// another program's X11 selection may spin the event loop, which would
// enter the tick again. Confirmations and confirmed writes, and close
// requests, go to the observers of their notifications, with the pane as
// sender. Main thread.

#include <nimbrel/nimbrel.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace vorlix {

class SurfaceViewModel;

// Hands the text read for a request back to the core, unconfirmed.
using ClipboardCompletion = std::function<void(nimbrel_surface_t surface, const std::string& text, void* state)>;

// True when the clipboard of `kind` exists and the request will be
// completed, with the empty text when it holds none.
bool readClipboard(SurfaceViewModel& pane, std::int32_t kind, void* state, ClipboardCompletion complete);
void confirmReadClipboard(SurfaceViewModel& pane, const char* text, void* state, std::int32_t request);
void writeClipboard(SurfaceViewModel& pane, std::int32_t kind, const nimbrel_clipboard_content_s* contents,
                    std::size_t count, bool confirm);
void requestSurfaceClose(SurfaceViewModel& pane, bool processAlive);

}  // namespace vorlix
