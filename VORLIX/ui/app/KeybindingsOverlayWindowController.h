#pragma once

// The shortcut cheatsheet's window: a frameless, translucent tool window
// over the active window's frame that stays on top, takes no focus and lets
// every click through. It fades in and out over 0.12 seconds, or at once
// when the desktop asks for reduced motion.

#include <QtWidgets/QWidget>

#include "shell/cheatsheet/KeybindingsOverlayController.h"

namespace vorlix::ui {

class KeybindingsOverlayWindowController final : public CheatsheetPresenter {
 public:
  static constexpr int fadeMilliseconds = 120;

  KeybindingsOverlayWindowController() = default;
  ~KeybindingsOverlayWindowController() override;
  KeybindingsOverlayWindowController(const KeybindingsOverlayWindowController&) = delete;
  KeybindingsOverlayWindowController& operator=(const KeybindingsOverlayWindowController&) = delete;

  // Over the active window; nothing without one.
  void show() override;
  void hide() override;

  // The window while it is up, else null.
  QWidget* panel() const { return panel_; }

 private:
  QWidget* panel_ = nullptr;
};

}  // namespace vorlix::ui
