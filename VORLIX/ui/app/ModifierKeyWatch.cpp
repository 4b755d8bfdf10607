#include "ui/app/ModifierKeyWatch.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>

#include "shell/cheatsheet/KeybindingsOverlayController.h"

namespace vorlix::ui {

ModifierState modifiersAfter(const QKeyEvent& event) {
  const Qt::KeyboardModifiers held = event.modifiers();
  ModifierState state{.alt = held.testFlag(Qt::AltModifier),
                      .shift = held.testFlag(Qt::ShiftModifier),
                      .control = held.testFlag(Qt::ControlModifier),
                      .super = held.testFlag(Qt::MetaModifier)};
  // Whether the event's own modifier key is already in its modifiers
  // differs between platforms, so its key decides.
  const bool pressed = event.type() == QEvent::KeyPress;
  switch (event.key()) {
    case Qt::Key_Alt: state.alt = pressed; break;
    case Qt::Key_Shift: state.shift = pressed; break;
    case Qt::Key_Control: state.control = pressed; break;
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R: state.super = pressed; break;
    default: break;
  }
  return state;
}

ModifierKeyWatch::ModifierKeyWatch(KeybindingsOverlayController& controller) : controller_(controller) {
  QApplication::instance()->installEventFilter(this);
}

ModifierKeyWatch::~ModifierKeyWatch() { QApplication::instance()->removeEventFilter(this); }

bool ModifierKeyWatch::eventFilter(QObject* /*watched*/, QEvent* event) {
  if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
    // A letter typed with Alt held leaves Alt alone, so it neither stops the
    // wait nor hides the card; the controller takes repeats as they come.
    controller_.handleModifiersChanged(modifiersAfter(static_cast<const QKeyEvent&>(*event)));
  }
  return false;
}

}  // namespace vorlix::ui
