#pragma once

// What the application runtime gives the core when it creates the app: its
// userdata, whether the platform has a selection clipboard, and the six
// callbacks the core calls. Surfaces add their own userdata and the handle
// the application knows them by.

#include <nimbrel/nimbrel.h>

#include <cstddef>
#include <cstdint>

#include "termio/Clipboard.h"

namespace nimbrel::surface {

using termio::Clipboard;

// One MIME type ("text/plain", "text/html") and its data, both zero-terminated.
using ClipboardContent = nimbrel_clipboard_content_s;

// Why a clipboard is read: the user pastes, or a program asked to read or
// to write it (OSC 52).
enum class ClipboardRequestKind : std::int32_t { paste, osc_52_read, osc_52_write };

// The callbacks as the C header types them; clipboards and request kinds
// cross as their numbers.
//
// Asks the application to drain the app mailbox on its main thread; called
// from any thread, with the app's userdata.
using WakeupCallback = nimbrel_runtime_wakeup_cb;
// Delivers a runtime action to the application; true when it handled it.
// The records, and every string they point to, live only for the call.
using ActionCallback = nimbrel_runtime_action_cb;
// Starts reading a clipboard for the surface; true when the application will
// answer with the request state, which the core owns until then.
using ReadClipboardCallback = nimbrel_runtime_read_clipboard_cb;
// Asks the user whether the clipboard access with this text may go ahead.
using ConfirmReadClipboardCallback = nimbrel_runtime_confirm_read_clipboard_cb;
// Puts `count` contents on a clipboard, with the surface's userdata. It runs
// with the surface's renderer-state mutex held, so it must not call back into
// the surface, and it must copy what it keeps: the contents are freed when it
// returns. With `confirm` the application asks the user before writing.
using WriteClipboardCallback = nimbrel_runtime_write_clipboard_cb;
// Asks the application to close the surface, after asking the user when
// `needs_confirm` is set.
using CloseSurfaceCallback = nimbrel_runtime_close_surface_cb;

struct RuntimeOptions {
  void* userdata = nullptr;  // the application's
  // The platform has a selection clipboard besides the standard one.
  bool supports_selection_clipboard = false;
  WakeupCallback wakeup_cb = nullptr;
  ActionCallback action_cb = nullptr;
  ReadClipboardCallback read_clipboard_cb = nullptr;
  ConfirmReadClipboardCallback confirm_read_clipboard_cb = nullptr;
  // A runtime without one has no clipboard to write.
  WriteClipboardCallback write_clipboard_cb = nullptr;
  // A runtime without one cannot close surfaces.
  CloseSurfaceCallback close_surface_cb = nullptr;
};

// A surface's side of the runtime: the userdata handed to the callbacks for
// this surface, and the handle runtime actions aimed at it carry.
struct RuntimeSurface {
  void* userdata = nullptr;
  nimbrel_surface_t handle = nullptr;
};

}  // namespace nimbrel::surface
