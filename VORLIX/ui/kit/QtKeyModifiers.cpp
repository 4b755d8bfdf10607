/*
 * Maps modifier keys flag by flag, with option paired to Alt and command to Meta. The two
 * functions mirror each other, so a pair changed in one must change in the other.
 */
#include "ui/kit/QtKeyModifiers.h"

namespace vorlix::ui {

KeyModifiers keyModifiers(Qt::KeyboardModifiers modifiers) {
  return {
      .control = modifiers.testFlag(Qt::ControlModifier),
      .option = modifiers.testFlag(Qt::AltModifier),
      .shift = modifiers.testFlag(Qt::ShiftModifier),
      .command = modifiers.testFlag(Qt::MetaModifier),
      .numericPad = modifiers.testFlag(Qt::KeypadModifier),
  };
}

Qt::KeyboardModifiers qtModifiers(const KeyModifiers& modifiers) {
  // Starts empty, so modifiers that are all false give no flags.
  Qt::KeyboardModifiers qt;
  qt.setFlag(Qt::ControlModifier, modifiers.control);
  qt.setFlag(Qt::AltModifier, modifiers.option);
  qt.setFlag(Qt::ShiftModifier, modifiers.shift);
  qt.setFlag(Qt::MetaModifier, modifiers.command);
  qt.setFlag(Qt::KeypadModifier, modifiers.numericPad);
  return qt;
}

}  // namespace vorlix::ui
