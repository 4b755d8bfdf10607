#pragma once

// The colours of the application's logic as Qt draws them.

#include <QtGui/QColor>

#include "base/Rgba.h"

namespace vorlix::ui {

inline QColor qColorOf(const Rgba& color) { return QColor::fromRgbF(float(color.red), float(color.green), float(color.blue), float(color.alpha)); }

}  // namespace vorlix::ui
