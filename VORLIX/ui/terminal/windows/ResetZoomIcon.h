#pragma once

// The reset-zoom image: two arrows pointing into the middle, as a pane
// shrinks back into its splits, in one colour.

#include <QtGui/QColor>
#include <QtGui/QIcon>

namespace vorlix::ui {

QIcon resetZoomIcon(const QColor& tint);

}  // namespace vorlix::ui
