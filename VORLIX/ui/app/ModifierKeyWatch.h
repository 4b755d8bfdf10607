#pragma once

// Turns every key press and release anywhere in the application into the
// modifier state after it and hands that to the cheatsheet's controller.
// It only watches: no event is consumed.

#include <QtCore/QObject>

namespace vorlix {
class KeybindingsOverlayController;
struct ModifierState;
}  // namespace vorlix

class QKeyEvent;

namespace vorlix::ui {

// The four modifiers that count as they are once the key event has taken
// effect: the key of a modifier pressed or released counts as held or not.
ModifierState modifiersAfter(const QKeyEvent& event);

class ModifierKeyWatch final : public QObject {
 public:
  explicit ModifierKeyWatch(KeybindingsOverlayController& controller);
  ~ModifierKeyWatch() override;

  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  KeybindingsOverlayController& controller_;
};

}  // namespace vorlix::ui
