#pragma once

// The application's keyboard as a pane's key presses meet it: Qt's key
// events in the terms of the application keymap, their translation under
// other modifiers, and the text-input step of a press (what the key types,
// a layout switch, Backspace and Delete at the prompt).

#include <QtGui/QKeyEvent>

#include "bridge/KeyInput.h"

namespace vorlix::ui {

class SurfaceKeyboard final : public KeyboardInput {
 public:
  // For the press `event`. One the keymap cannot know types the text it
  // carries: a synthetic one, or one whose keysym the keymap lacks on its
  // key (a key xdotool mapped for a moment).
  explicit SurfaceKeyboard(const QKeyEvent& event);

  // The key of a press or release. The keymap learns from it the group
  // the key was typed in and which modifier keys are held; an event
  // without a scan code (a synthetic one) gets the key typing its Qt key.
  static KeyInput take(const QKeyEvent& event);

  TranslatedKey translate(const KeyInput& key, Input::Mods mods) override;
  void interpret(SurfaceViewModel& model, const KeyInput& key, const TranslatedKey& translated) override;
  std::optional<std::string> layoutId() const override;

 private:
  bool typesEventText_;
};

}  // namespace vorlix::ui
