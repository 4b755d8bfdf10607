#pragma once

// The colour a canvas shows where no frame covers it: the configuration's
// background, else the window's.

#include <QtGui/QColor>

#include "bridge/DerivedConfig.h"

class QWidget;

namespace vorlix::ui {

QColor canvasBackground(const DerivedConfig& config, const QWidget& canvas);

}  // namespace vorlix::ui
