/*
 * Starts from Qt's application state at construction and follows it through one signal connection,
 * installed as the activity service meanwhile.
 */
#include "ui/app/QtApplicationActivity.h"

#include <QtCore/QObject>
#include <QtGui/QGuiApplication>

namespace vorlix::ui {

QtApplicationActivity::QtApplicationActivity()
    : ApplicationActivity(QGuiApplication::applicationState() == Qt::ApplicationActive),
      previous_(ApplicationActivity::installed()) {
  state_changes_ = QObject::connect(qApp, &QGuiApplication::applicationStateChanged,
                                    [this](Qt::ApplicationState state) { setActive(state == Qt::ApplicationActive); });
  ApplicationActivity::install(this);
}

QtApplicationActivity::~QtApplicationActivity() {
  // The lambda holds `this` and the connection has no receiver object, so nothing else would end
  // it.
  QObject::disconnect(state_changes_);
  ApplicationActivity::install(previous_);
}

}  // namespace vorlix::ui
