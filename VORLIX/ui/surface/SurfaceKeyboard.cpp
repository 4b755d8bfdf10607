/*
 * Turns Qt's key events into keycodes, modifiers and text by the keymap that KeyboardLayout
 * shares. take() first tells the keymap of the key's group and state, then reads the modifiers and
 * the unshifted character from it. translate() gives the text under chosen modifiers, and
 * interpret() acts on that text. The keymap is fetched anew by each of them and may be null, in
 * which case the event's own text is used.
 */
#include "ui/surface/SurfaceKeyboard.h"

#include <xkbcommon/xkbcommon.h>

#include <array>
#include <utility>

#include "bridge/SurfaceViewModel.h"
#include "ui/kit/KeyboardLayout.h"
#include "ui/surface/QtInput.h"
#include "ui/surface/UsKeyboard.h"

namespace vorlix::ui {

namespace {

// X11's LockMask in a key event's native modifiers.
constexpr quint32 caps_lock_state = 0x2;
// The evdev codes 14 and 111 plus X11's offset of 8. They name keys by position, whatever the
// layout.
constexpr std::uint32_t backspace_keycode = 22, delete_keycode = 119;

// Qt numbers these keys above the Unicode range, so the character rule below cannot find them. Qt
// does not tell left from right, so the left key stands for both, and Backtab is Tab's key with
// Shift.
constexpr std::array<std::pair<int, xkb_keysym_t>, 22> special_keysyms = {{
    {Qt::Key_Return, XKB_KEY_Return},       {Qt::Key_Enter, XKB_KEY_KP_Enter},   {Qt::Key_Escape, XKB_KEY_Escape},
    {Qt::Key_Tab, XKB_KEY_Tab},             {Qt::Key_Backtab, XKB_KEY_Tab},      {Qt::Key_Backspace, XKB_KEY_BackSpace},
    {Qt::Key_Delete, XKB_KEY_Delete},       {Qt::Key_Insert, XKB_KEY_Insert},    {Qt::Key_Home, XKB_KEY_Home},
    {Qt::Key_End, XKB_KEY_End},             {Qt::Key_Left, XKB_KEY_Left},        {Qt::Key_Up, XKB_KEY_Up},
    {Qt::Key_Right, XKB_KEY_Right},         {Qt::Key_Down, XKB_KEY_Down},        {Qt::Key_PageUp, XKB_KEY_Prior},
    {Qt::Key_PageDown, XKB_KEY_Next},       {Qt::Key_Shift, XKB_KEY_Shift_L},    {Qt::Key_Control, XKB_KEY_Control_L},
    {Qt::Key_Alt, XKB_KEY_Alt_L},           {Qt::Key_Meta, XKB_KEY_Super_L},     {Qt::Key_CapsLock, XKB_KEY_Caps_Lock},
    {Qt::Key_AltGr, XKB_KEY_ISO_Level3_Shift},
}};

// The keysym of a key's first level that Qt names `key`.
xkb_keysym_t keysymOfQtKey(int key) {
  for (const auto& [qt, keysym] : special_keysyms) {
    if (qt == key) return keysym;
  }
  // Both rows of numbers are consecutive: Key_F5 is 4 past Key_F1 and gives XKB_KEY_F1 + 4.
  if (key >= Qt::Key_F1 && key <= Qt::Key_F35) return XKB_KEY_F1 + xkb_keysym_t(key - Qt::Key_F1);
  // Qt names a printable key by its upper-case character.
  if (key < 0x20 || key > 0x10ffff) return XKB_KEY_NoSymbol;
  // Key_A is 0x41 and becomes 0x61, the "a" of the key's first level.
  return xkb_utf32_to_keysym(QChar::toLower(char32_t(key)));
}

std::uint32_t keycodeOf(const QKeyEvent& event, const XkbTranslator* keymap) {
  if (event.nativeScanCode() != 0) return event.nativeScanCode();
  if (!keymap) return usKeycodeOf(event.key());
  // 0 means that no key was found; translate() then falls back on the event's text.
  return keymap->keycodeOf(keysymOfQtKey(event.key())).value_or(0);
}

// Qt's modifiers do not name the side, so it comes from the keys the keymap has noted as held.
Input::Mods sidesOf(const XkbTranslator* keymap) {
  if (!keymap) return {};
  const RightHandModifiers held = keymap->rightHandModifiers();
  return Input::Mods{(held.shift ? Input::Mods::shiftRight : 0) | (held.control ? Input::Mods::ctrlRight : 0) |
                     (held.alt ? Input::Mods::altRight : 0) | (held.super ? Input::Mods::superRight : 0)};
}

KeyModifiers keyModifiersWithLock(Input::Mods mods) {
  KeyModifiers modifiers = Input::keyModifiers(mods);
  modifiers.capsLock = mods.contains(Input::Mods::caps);
  return modifiers;
}

// Control characters and DEL are commands of the key, not text it types.
bool typesText(const std::string& text) {
  if (text.empty()) return false;
  // Return's 0x0d and Escape's 0x1b are refused; the lead byte of a longer UTF-8 character is
  // above 0x7f and passes. Only the first byte decides.
  const auto first = static_cast<unsigned char>(text.front());
  return first >= 0x20 && first != 0x7f;
}

}  // namespace

SurfaceKeyboard::SurfaceKeyboard(const QKeyEvent& event) {
  const XkbTranslator* const keymap = KeyboardLayout::translator();
  typesEventText_ = event.nativeScanCode() == 0 || !keymap ||
                    !keymap->groupTyping(event.nativeScanCode(), event.nativeVirtualKey());
}

KeyInput SurfaceKeyboard::take(const QKeyEvent& event) {
  XkbTranslator* const keymap = KeyboardLayout::translator();
  const std::uint32_t keycode = keycodeOf(event, keymap);
  const bool pressed = event.type() != QEvent::KeyRelease;
  // A release never switches the group. The switch comes before the translation below, so that the
  // unshifted character is the new group's.
  if (keymap && event.nativeScanCode() != 0 && pressed) {
    if (const std::optional<std::uint32_t> group = keymap->groupTyping(keycode, event.nativeVirtualKey())) {
      KeyboardLayout::useGroup(*group);
    }
  }
  // Must come before sidesOf(): a press of the right Shift then counts itself as held.
  if (keymap) keymap->noteKey(keycode, pressed);
  // Qt's own modifiers have no flag for Caps Lock, hence the native state.
  const bool capsLocked = (event.nativeModifiers() & caps_lock_state) != 0;
  KeyInput input{keycode, modsFromQt(event.modifiers(), capsLocked, sidesOf(keymap)), event.text().toStdString(),
                 event.isAutoRepeat(), 0};
  if (keymap) input.unshiftedCodepoint = keymap->translate(keycode, {}).unshifted;
  return input;
}

TranslatedKey SurfaceKeyboard::translate(const KeyInput& key, Input::Mods mods) {
  const XkbTranslator* const keymap = KeyboardLayout::translator();
  // A key the keymap lacks types what the event says.
  if (!keymap || key.keycode == 0 || typesEventText_) {
    // All the modifiers count as consumed here, and an empty text gives no characters.
    return {mods, mods, key.text, key.text.empty() ? std::nullopt : std::optional(key.text)};
  }
  const KeyTranslation translation = keymap->translate(key.keycode, keyModifiersWithLock(mods));
  const KeyModifiers& used = translation.consumed;
  const Input::Mods consumed{(used.shift ? Input::Mods::shift : 0) | (used.control ? Input::Mods::ctrl : 0) |
                             (used.option ? Input::Mods::alt : 0) | (used.command ? Input::Mods::super : 0) |
                             (used.capsLock ? Input::Mods::caps : 0)};
  return {mods, consumed, translation.texts.text, translation.characters};
}

void SurfaceKeyboard::interpret(SurfaceViewModel& model, const KeyInput& key, const TranslatedKey& translated) {
  if (const XkbTranslator* const keymap = KeyboardLayout::translator()) {
    // A press that switches the layout ends here and types nothing.
    if (const std::optional<std::uint32_t> group = keymap->groupLockedByPress(key.keycode, keyModifiersWithLock(key.mods))) {
      KeyboardLayout::useGroup(*group);
      return;
    }
  }
  // When the prompt does not take the deletion, the key goes on, but its control character or DEL
  // fails typesText() and is not inserted.
  if ((key.keycode == backspace_keycode || key.keycode == delete_keycode) && model.deleteAtPrompt()) return;
  if (typesText(translated.text)) model.insertText(translated.text);
}

std::optional<std::string> SurfaceKeyboard::layoutId() const { return KeyboardLayout::id(); }

}  // namespace vorlix::ui
