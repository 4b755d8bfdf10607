#pragma once

// The window zoom a widget is shown at. Qt cannot scale a widget tree's
// coordinates, so the view that zooms a window's content marks it with a
// property instead; the widgets inside whose metrics are fixed (panes,
// sidebars) read it and magnify themselves.

#include <QtWidgets/QWidget>

namespace vorlix::ui {

inline constexpr const char* zoomFactorProperty = "zoomFactor";

// The property of the nearest widget at or above `widget` that has it; 1.0
// outside every zoomed content.
double zoomFactorOf(const QWidget& widget);

}  // namespace vorlix::ui
