#pragma once

// A key as the window system delivers it, before the surface view makes the
// core's key events of it, and the window system's side of a key press:
// how its keyboard translates keys and its text-input step.

#include <cstdint>
#include <optional>
#include <string>

#include "bridge/Input.h"

namespace vorlix {

class SurfaceViewModel;

struct KeyInput {
  std::uint32_t keycode = 0;  // XKB keycode
  Input::Mods mods;
  // What the window system says the key typed; control characters included.
  std::string text;
  bool repeat = false;
  // The key's code point with no modifiers; 0 for none.
  std::uint32_t unshiftedCodepoint = 0;
};

// A key as typed under other modifiers (those the core translates with).
struct TranslatedKey {
  Input::Mods mods;
  // Those of `mods` the keymap used up to make the text.
  Input::Mods consumedMods;
  std::string text;
  // The text the surface sends for it when the input method inserted none.
  std::optional<std::string> characters;
};

class KeyboardInput {
 public:
  virtual ~KeyboardInput() = default;

  // The key typed under `mods` instead of its own modifiers.
  virtual TranslatedKey translate(const KeyInput& key, Input::Mods mods) = 0;
  // The text-input step of a key press: it answers by calling the model's
  // insertText, setMarkedText, unmarkText or deleteAtPrompt.
  virtual void interpret(SurfaceViewModel& model, const KeyInput& key, const TranslatedKey& translated) = 0;
  // The keyboard layout the keys type in; none when it cannot be read.
  virtual std::optional<std::string> layoutId() const = 0;
};

}  // namespace vorlix
