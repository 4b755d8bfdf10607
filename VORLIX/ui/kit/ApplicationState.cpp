/*
 * Compares Qt's application-wide state with active, so inactive, hidden and suspended all give
 * false.
 */
#include "ui/kit/ApplicationState.h"

#include <QtGui/QGuiApplication>

namespace vorlix::ui {

bool isFrontmostApplication() { return QGuiApplication::applicationState() == Qt::ApplicationActive; }

}  // namespace vorlix::ui
