#pragma once

// vorlix-probe's fullscreen styles on a window without a window system.
//
//   fullscreen SCRIPT   one line each: "make MODE" (native, nonNative, nonNativeVisibleMenu,
//                       nonNativePaddedNotch: a new style for the window), "enter", "exit",
//                       "native-entered" and "native-left" (the window manager's answers),
//                       "screen ID" (the window is moved to screen ID, of the same size), "close"
//                       (the window is about to close), "turn" (the main queue runs what is due).
//                       The window is the third of four tabs, frame 100,80,800,600, on screen 1 of
//                       1920x1080 whose panels take 40 at the bottom. After each line:
//                       frame=X,Y,W,H chrome=decorated|frameless[,menu-bar][,tab-strip]
//                       group=INDEX|none holds=dock:N,menu-bar:N native=yes|no fullscreen=yes|no
//                       notices=LIST|none, LIST what happened during the line among toggle (the
//                       window manager was asked), didEnter, didExit and changed (the delegate).

#include "vorlix-probe.h"

namespace vorlix::probe {

int fullscreenScript(Arguments arguments);

}  // namespace vorlix::probe
