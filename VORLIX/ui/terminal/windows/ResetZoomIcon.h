#pragma once

// The reset-zoom image: two arrows pointing into the middle, as a pane
// shrinks back into its splits, in one colour. The same tint gives back
// the same icon (its cache key), so that a button can tell it has it.

#include <QtGui/QColor>
#include <QtGui/QIcon>

class QAbstractButton;

namespace vorlix::ui {

QIcon resetZoomIcon(const QColor& tint);

// Gives the button the icon of this tint unless it has it already.
void showResetZoomIcon(QAbstractButton& button, const QColor& tint);

}  // namespace vorlix::ui
