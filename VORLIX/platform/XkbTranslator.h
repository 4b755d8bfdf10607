#pragma once

// A keymap, compiled from layout names or handed over by the display
// server's connection, asked what a key types:
//
//   auto translator = XkbTranslator::fromNames({.layout = "us"});
//   translator->texts(54, {.control = true})  // {"\x03", "c"} for the C key
//   translator->translate(38, {.shift = true}) // "A", shift consumed, 'a'
//
// Keycodes are XKB's (evdev + 8). The active group is the layout the keys
// type in; it is the translator's to keep, since only the caller knows
// when the user switched. From the modifier keys' own presses and releases
// it keeps which modifiers are held on the right-hand side, and whether
// the level-three shift (AltGr) is held, which the texts then follow.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "base/KeyModifiers.h"
#include "base/SurfaceCharacters.h"
#include "platform/XkbLayoutNames.h"

struct xkb_keymap;
struct xkb_state;

namespace vorlix {

// What a key types under some modifiers in the active group.
struct KeyTranslation {
  KeyTexts texts;
  // The modifiers xkb used up to make the text (shift for "A").
  KeyModifiers consumed;
  // The key's code point at level 0 of the active group; 0 for none.
  char32_t unshifted = 0;
  // The text the surface sends for the key (surfaceCharacters).
  std::optional<std::string> characters;

  friend bool operator==(const KeyTranslation&, const KeyTranslation&) = default;
};

// The modifier keys held down on the right-hand side.
struct RightHandModifiers {
  bool shift = false;
  bool control = false;
  bool alt = false;
  bool super = false;

  friend bool operator==(const RightHandModifiers&, const RightHandModifiers&) = default;
};

class XkbTranslator {
 public:
  // Nothing when xkb cannot compile a keymap from the names.
  static std::optional<XkbTranslator> fromNames(const XkbLayoutNames& names);
  // Takes a reference to `keymap`, which the names describe; nothing for
  // a null keymap.
  static std::optional<XkbTranslator> fromKeymap(xkb_keymap* keymap, XkbLayoutNames names);

  // The key's text under the modifiers in the active group, and under the
  // same modifiers without control.
  KeyTexts texts(std::uint32_t keycode, const KeyModifiers& modifiers) const;
  KeyTranslation translate(std::uint32_t keycode, const KeyModifiers& modifiers) const;

  std::uint32_t groupCount() const;
  std::uint32_t activeGroup() const { return activeGroup_; }
  // Groups past the last are ignored.
  void setActiveGroup(std::uint32_t group);
  // The group in which the key yields `keysym` at some level, the active
  // one first; nothing when none does. The window system tells the keysym
  // a press typed, and so the group it was typed in.
  std::optional<std::uint32_t> groupTyping(std::uint32_t keycode, std::uint32_t keysym) const;
  // The other group that pressing the key under the modifiers locks (a
  // layout switch key); nothing for any other key.
  std::optional<std::uint32_t> groupLockedByPress(std::uint32_t keycode, const KeyModifiers& modifiers) const;

  // The first keycode whose level-0 keysym in the active group is
  // `keysym`: the key of an event that came without one.
  std::optional<std::uint32_t> keycodeOf(std::uint32_t keysym) const;
  // The same for the key whose level-0 character is `codePoint`, or is its
  // lower case: the key a binding's character names.
  std::optional<std::uint32_t> keycodeOfCodePoint(char32_t codePoint) const;

  // A key's press or release, so that the right-hand modifiers and AltGr
  // stay known.
  void noteKey(std::uint32_t keycode, bool pressed);
  RightHandModifiers rightHandModifiers() const { return rightHand_; }

  // The active group's layout as the names give it: "us", "de(nodeadkeys)".
  std::optional<std::string> activeLayoutName() const { return names_.groupName(activeGroup_); }
  // The same as layout and variant.
  std::optional<XkbLayoutNames::Group> activeLayout() const { return names_.group(activeGroup_); }

 private:
  struct Deleter {
    void operator()(xkb_keymap* keymap) const;
    void operator()(xkb_state* state) const;
  };

  XkbTranslator(XkbLayoutNames names, std::unique_ptr<xkb_keymap, Deleter> keymap);

  // The state holding `modifiers` in the active group.
  xkb_state* stateWith(const KeyModifiers& modifiers) const;
  std::string text(std::uint32_t keycode, const KeyModifiers& modifiers) const;
  std::uint32_t levelZeroKeysym(std::uint32_t keycode, std::uint32_t group) const;

  XkbLayoutNames names_;
  std::unique_ptr<xkb_keymap, Deleter> keymap_;
  std::unique_ptr<xkb_state, Deleter> state_;
  std::uint32_t activeGroup_ = 0;
  RightHandModifiers rightHand_;
  // The modifiers of the AltGr key while it is held (xkb's mask), in
  // every state asked.
  std::uint32_t levelThree_ = 0;
};

}  // namespace vorlix
