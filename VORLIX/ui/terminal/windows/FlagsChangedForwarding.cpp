/*
 * Filters the events of the whole application, picks out real presses and releases of modifier
 * keys, and passes each as one change to the controllers of all open terminal windows. The filter
 * works as long as the object lives, and the application object must exist both when it is made
 * and when it goes.
 */
#include "ui/terminal/windows/FlagsChangedForwarding.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QWindow>
#include <QtWidgets/QApplication>
#include <memory>
#include <vector>

#include "platform/WindowSystem.h"
#include "terminal/windows/BaseTerminalController.h"
#include "ui/surface/SurfaceKeyboard.h"

namespace vorlix::ui {
namespace {

bool isModifier(int key) {
  switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_CapsLock:
      return true;
    default:
      return false;
  }
}

}  // namespace

FlagsChangedForwarding::FlagsChangedForwarding() { QApplication::instance()->installEventFilter(this); }

FlagsChangedForwarding::~FlagsChangedForwarding() { QApplication::instance()->removeEventFilter(this); }

bool FlagsChangedForwarding::eventFilter(QObject* watched, QEvent* event) {
  const bool keyEvent = event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
  // A key event passes through the window first, then its widgets: the
  // window's turn counts it once.
  if (!keyEvent || qobject_cast<QWindow*>(watched) == nullptr) return false;
  const auto& key = static_cast<const QKeyEvent&>(*event);
  // A held key repeats its press without any change of the modifiers, so repeats are dropped.
  if (key.isAutoRepeat() || !isModifier(key.key())) return false;
  const BaseTerminalController::FlagsChangedEvent change{
      SurfaceKeyboard::take(key), key.type() == QEvent::KeyPress ? Input::Action::press : Input::Action::release};
  // Controllers are collected before any is called, since handling a change may close windows and
  // disturb the list being walked. The weak pointers neither keep a controller alive nor dangle:
  // one that has gone by its turn is skipped.
  std::vector<std::weak_ptr<BaseTerminalController>> controllers;
  for (const PlatformWindow* const window : WindowSystem::shared().windows()) {
    if (BaseTerminalController* const controller = BaseTerminalController::controllerOf(*window)) {
      controllers.push_back(controller->weak_from_this());
    }
  }
  for (const std::weak_ptr<BaseTerminalController>& weak : controllers) {
    if (const std::shared_ptr<BaseTerminalController> controller = weak.lock()) controller->forwardFlagsChanged(change);
  }
  return false;
}

}  // namespace vorlix::ui
