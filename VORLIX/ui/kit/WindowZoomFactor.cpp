/*
 * Looks up a widget's zoom by climbing its parents; factors do not multiply, so an inner 1.5 hides
 * an outer 2.0.
 */
#include "ui/kit/WindowZoomFactor.h"

#include <QtCore/QVariant>

namespace vorlix::ui {

double zoomFactorOf(const QWidget& widget) {
  for (const QWidget* at = &widget; at != nullptr; at = at->parentWidget()) {
    const QVariant zoom = at->property(zoomFactorProperty);
    if (zoom.isValid()) return zoom.toDouble();
  }
  return 1.0;
}

}  // namespace vorlix::ui
