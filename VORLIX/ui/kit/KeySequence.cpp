#include "ui/kit/KeySequence.h"

#include <array>
#include <span>
#include <utility>

#include <QtCore/QString>

#include "ui/kit/QtKeyModifiers.h"

namespace vorlix::ui {

namespace {

const auto& namedKeys() {
  static const std::array<std::pair<KeyEquivalent, Qt::Key>, 14> keys = {{
      {KeyEquivalent::returnKey(), Qt::Key_Return},   {KeyEquivalent::escape(), Qt::Key_Escape},
      {KeyEquivalent::deleteKey(), Qt::Key_Backspace}, {KeyEquivalent::forwardDelete(), Qt::Key_Delete},
      {KeyEquivalent::space(), Qt::Key_Space},         {KeyEquivalent::tab(), Qt::Key_Tab},
      {KeyEquivalent::upArrow(), Qt::Key_Up},          {KeyEquivalent::downArrow(), Qt::Key_Down},
      {KeyEquivalent::leftArrow(), Qt::Key_Left},      {KeyEquivalent::rightArrow(), Qt::Key_Right},
      {KeyEquivalent::pageUp(), Qt::Key_PageUp},       {KeyEquivalent::pageDown(), Qt::Key_PageDown},
      {KeyEquivalent::home(), Qt::Key_Home},           {KeyEquivalent::end(), Qt::Key_End},
  }};
  return keys;
}

// The platform's other function keys, which have no Qt key here.
constexpr char32_t functionKeysFirst = 0xF700;
constexpr char32_t functionKeysLast = 0xF8FF;
constexpr int functionKeyCount = 35;

std::optional<Qt::Key> qtFunctionKey(const KeyEquivalent& key) {
  for (int number = 1; number <= functionKeyCount; ++number) {
    if (key == KeyEquivalent::functionKey(number)) return static_cast<Qt::Key>(Qt::Key_F1 + number - 1);
  }
  return std::nullopt;
}

// Qt names a character key by its upper-case code point.
Qt::Key qtKeyOf(const KeyEquivalent& key) {
  for (const auto& [named, qt] : namedKeys()) {
    if (key == named) return qt;
  }
  if (const std::optional<Qt::Key> function = qtFunctionKey(key)) return *function;
  const auto upper = QString::fromStdString(key.character()).toUpper().toUcs4();
  if (upper.isEmpty() || (upper.front() >= functionKeysFirst && upper.front() <= functionKeysLast)) {
    return Qt::Key_unknown;
  }
  return static_cast<Qt::Key>(upper.front());
}

// Keys Qt reports in place of a named key: the keypad's enter, and tab
// with shift.
const auto& namedKeyAliases() {
  static const std::array<std::pair<KeyEquivalent, Qt::Key>, 2> keys = {{
      {KeyEquivalent::returnKey(), Qt::Key_Enter},
      {KeyEquivalent::tab(), Qt::Key_Backtab},
  }};
  return keys;
}

}  // namespace

std::optional<KeyEquivalent> keyEquivalentFor(Qt::Key key) {
  using NamedKeys = std::span<const std::pair<KeyEquivalent, Qt::Key>>;
  for (const NamedKeys table : {NamedKeys(namedKeys()), NamedKeys(namedKeyAliases())}) {
    for (const auto& [named, qt] : table) {
      if (key == qt) return named;
    }
  }
  if (key >= Qt::Key_F1 && key < Qt::Key_F1 + functionKeyCount) return KeyEquivalent::functionKey(key - Qt::Key_F1 + 1);
  // Qt's other keys from escape on are the named ones no shortcut shows.
  if (key >= Qt::Key_Escape || key < Qt::Key_Space) return std::nullopt;
  const auto character = static_cast<char32_t>(key);
  return KeyEquivalent(QString::fromUcs4(&character, 1).toLower().toStdString());
}

QKeySequence keySequenceFor(const KeyboardShortcut& shortcut) {
  const Qt::Key key = qtKeyOf(shortcut.key);
  if (key == Qt::Key_unknown) return {};
  // The keypad flag says where a key was pressed, not what a shortcut is.
  const Qt::KeyboardModifiers modifiers = qtModifiers(shortcut.modifiers) & ~Qt::KeypadModifier;
  return QKeySequence(QKeyCombination(modifiers, key));
}

}  // namespace vorlix::ui
