#include "ui/kit/WindowDrag.h"

#include <QtWidgets/QWidget>

namespace vorlix::ui {

namespace {

constexpr const char* blocks_window_drag = "vorlix.blocksWindowDrag";

}  // namespace

void blockWindowDrag(QWidget* widget) { widget->setProperty(blocks_window_drag, true); }

bool startsWindowDrag(const QWidget* pressed) {
  for (const QWidget* widget = pressed; widget != nullptr; widget = widget->parentWidget()) {
    if (widget->property(blocks_window_drag).toBool()) return false;
    if (widget->isWindow()) break;
  }
  return true;
}

}  // namespace vorlix::ui
