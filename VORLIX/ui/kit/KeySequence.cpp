#include "ui/kit/KeySequence.h"

#include <array>
#include <utility>

#include <QtCore/QString>

#include "ui/kit/QtKeyModifiers.h"

namespace vorlix::ui {

namespace {

std::pair<KeyEquivalent, Qt::Key> namedKey(KeyEquivalent key, Qt::Key qt) { return {std::move(key), qt}; }

const auto& namedKeys() {
  static const std::array keys = {
      namedKey(KeyEquivalent::returnKey(), Qt::Key_Return), namedKey(KeyEquivalent::escape(), Qt::Key_Escape),
      namedKey(KeyEquivalent::deleteKey(), Qt::Key_Backspace), namedKey(KeyEquivalent::forwardDelete(), Qt::Key_Delete),
      namedKey(KeyEquivalent::space(), Qt::Key_Space),         namedKey(KeyEquivalent::tab(), Qt::Key_Tab),
      namedKey(KeyEquivalent::upArrow(), Qt::Key_Up),          namedKey(KeyEquivalent::downArrow(), Qt::Key_Down),
      namedKey(KeyEquivalent::leftArrow(), Qt::Key_Left),      namedKey(KeyEquivalent::rightArrow(), Qt::Key_Right),
      namedKey(KeyEquivalent::pageUp(), Qt::Key_PageUp),       namedKey(KeyEquivalent::pageDown(), Qt::Key_PageDown),
      namedKey(KeyEquivalent::home(), Qt::Key_Home),           namedKey(KeyEquivalent::end(), Qt::Key_End),
  };
  return keys;
}

// Qt names a character key by its upper-case code point.
Qt::Key qtKey(const KeyEquivalent& key) {
  for (const auto& [named, qt] : namedKeys()) {
    if (key == named) return qt;
  }
  const QString upper = QString::fromStdString(key.character()).toUpper();
  if (upper.isEmpty()) return Qt::Key_unknown;
  return static_cast<Qt::Key>(upper.toUcs4().front());
}

}  // namespace

QKeySequence keySequenceFor(const KeyboardShortcut& shortcut) {
  const Qt::Key key = qtKey(shortcut.key);
  if (key == Qt::Key_unknown) return {};
  // The keypad flag says where a key was pressed, not what a shortcut is.
  const Qt::KeyboardModifiers modifiers = qtModifiers(shortcut.modifiers) & ~Qt::KeypadModifier;
  return QKeySequence(QKeyCombination(modifiers, key));
}

}  // namespace vorlix::ui
