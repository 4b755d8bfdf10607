#pragma once

// A window's light or dark look. Qt 6.4 has no colour-scheme switch, so the
// look is a Fusion palette of our own, set on that window and its children
// only.

#include "base/Appearance.h"

#include <QtGui/QPalette>

class QWidget;

namespace vorlix::ui {

QPalette appearancePalette(Appearance appearance);
void applyAppearance(QWidget* topLevel, Appearance appearance);

}  // namespace vorlix::ui
