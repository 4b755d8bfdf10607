/*
 * Climbs from a widget's parent towards the root and returns the nearest PlatformWindow, without
 * considering the widget itself.
 */
#include "ui/terminal/sidebar/SidebarWindow.h"

#include <QtWidgets/QWidget>

#include "platform/WindowSystem.h"

namespace vorlix::ui {

PlatformWindow* windowContaining(const QWidget* widget) {
  for (QWidget* ancestor = widget->parentWidget(); ancestor != nullptr; ancestor = ancestor->parentWidget()) {
    if (auto* const window = dynamic_cast<PlatformWindow*>(ancestor)) return window;
  }
  return nullptr;
}

}  // namespace vorlix::ui
