#pragma once

// How the core's frames reach the window, chosen once per process: a texture
// of the EGL share group Qt's contexts belong to, or frames read back into
// images where Qt has no EGL context, runs offscreen or draws in software
// (unless VORLIX_SURFACE_RENDERER is "texture").

#include <string_view>

namespace vorlix::ui {

class SurfaceRendering {
 public:
  // Before the QApplication exists: EGL on xcb unless the user chose an
  // integration, contexts that share one group unless every EGL device
  // draws in software (then frames are read back, and the panes' device
  // starts loading its driver on a thread of its own), and a 4.3 core default
  // format without a reset-notification strategy (EGL shares no context
  // across strategies, and Qt's EGL contexts carry none).
  static void prepare();

  // Once the QApplication exists and before the first surface: chooses the
  // renderer for the process's surfaces and logs the choice. Later calls
  // change nothing.
  static void choose();

  // Whether Qt's windows have OpenGL contexts, whichever renderer was
  // chosen: false until the choice. Without a share group the first call
  // makes a context to find out.
  static bool hasOpenGl();

  // "texture" or "readback": the renderer surfaces use.
  static std::string_view rendererName();
};

}  // namespace vorlix::ui
