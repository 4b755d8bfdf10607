/*
 * Turns the configured background, when one is set, into a QColor, and otherwise falls back on the
 * canvas's palette.
 */
#include "ui/surface/CanvasBackground.h"

#include <QtWidgets/QWidget>

namespace vorlix::ui {

QColor canvasBackground(const DerivedConfig& config, const QWidget& canvas) {
  if (!config.backgroundColor) return canvas.palette().window().color();
  const RgbColor& colour = *config.backgroundColor;
  return QColor(colour.red, colour.green, colour.blue);
}

}  // namespace vorlix::ui
