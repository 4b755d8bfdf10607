#include "ui/kit/KeySequence.h"

#include <gtest/gtest.h>

namespace {

using vorlix::KeyboardShortcut;
using vorlix::KeyEquivalent;
using vorlix::KeyModifiers;

struct Case {
  KeyboardShortcut shortcut;
  const char* portableText;
};

TEST(KeySequence, ShortcutsReadAsQtWritesThem) {
  const Case cases[] = {
      {{KeyEquivalent("k"), {.shift = true, .command = true}}, "Meta+Shift+K"},
      {{KeyEquivalent("K"), {.command = true}}, "Meta+K"},
      {{KeyEquivalent(","), {.control = true, .option = true}}, "Ctrl+Alt+,"},
      {{KeyEquivalent("é"), {.command = true}}, "Meta+É"},
      {{KeyEquivalent::upArrow(), {.option = true, .command = true}}, "Meta+Alt+Up"},
      {{KeyEquivalent::returnKey(), {.shift = true}}, "Shift+Return"},
      {{KeyEquivalent::deleteKey(), {.command = true}}, "Meta+Backspace"},
      {{KeyEquivalent::forwardDelete(), {}}, "Del"},
      {{KeyEquivalent::escape(), {}}, "Esc"},
      {{KeyEquivalent::tab(), {.control = true}}, "Ctrl+Tab"},
      {{KeyEquivalent::space(), {.control = true}}, "Ctrl+Space"},
      {{KeyEquivalent::pageDown(), {}}, "PgDown"},
      {{KeyEquivalent::end(), {.shift = true}}, "Shift+End"},
      {{KeyEquivalent("5"), {.command = true, .numericPad = true}}, "Meta+5"},
  };
  for (const Case& each : cases) {
    const QKeySequence sequence = vorlix::ui::keySequenceFor(each.shortcut);
    EXPECT_EQ(sequence.toString(QKeySequence::PortableText).toStdString(), each.portableText)
        << each.shortcut.symbolString();
    // Qt's own parser of its text is the oracle of the key codes.
    EXPECT_EQ(sequence, QKeySequence::fromString(QString::fromUtf8(each.portableText), QKeySequence::PortableText))
        << each.shortcut.symbolString();
  }
}

// The shortcut texts of menus, hints and the palette are the ones Qt writes
// on Linux for the same keys; Super is the desktop's word where Qt says Meta.
TEST(KeySequence, ShortcutTextsAreQtsNativeText) {
  const KeyboardShortcut shortcuts[] = {
      {KeyEquivalent("t"), {.control = true, .shift = true}},
      {KeyEquivalent("2"), {.option = true}},
      {KeyEquivalent("s"), {.control = true, .option = true, .shift = true}},
      {KeyEquivalent("="), {.control = true}},
      {KeyEquivalent("+"), {.control = true}},
      {KeyEquivalent("-"), {.control = true}},
      {KeyEquivalent(","), {.control = true, .shift = true}},
      {KeyEquivalent("\\"), {.control = true, .option = true, .shift = true}},
      {KeyEquivalent::functionKey(11), {}},
      {KeyEquivalent::pageUp(), {.control = true}},
      {KeyEquivalent::returnKey(), {.control = true, .shift = true}},
      {KeyEquivalent::upArrow(), {.control = true, .option = true, .shift = true}},
      {KeyEquivalent::escape(), {}},
      {KeyEquivalent::deleteKey(), {.option = true}},
      {KeyEquivalent::forwardDelete(), {}},
      {KeyEquivalent::space(), {.control = true}},
      {KeyEquivalent::tab(), {.control = true}},
      {KeyEquivalent::home(), {.shift = true}},
  };
  for (const KeyboardShortcut& shortcut : shortcuts) {
    const QKeySequence sequence = vorlix::ui::keySequenceFor(shortcut);
    EXPECT_EQ(shortcut.symbolString(), sequence.toString(QKeySequence::NativeText).toStdString());
  }
  const KeyboardShortcut super_t{KeyEquivalent("t"), {.command = true}};
  EXPECT_EQ(super_t.symbolString(), "Super+T");
  EXPECT_EQ(vorlix::ui::keySequenceFor(super_t).toString(QKeySequence::NativeText), QStringLiteral("Meta+T"));
}

TEST(KeySequence, AKeyWithoutAQtKeyGivesNoSequence) {
  // No character, and a function key of the platform past F35.
  for (const char* character : {"", "\uF727"}) {
    EXPECT_TRUE(vorlix::ui::keySequenceFor({KeyEquivalent(character), {.command = true}}).isEmpty()) << character;
  }
}

TEST(KeySequence, APressedKeyGivesBackTheKeyOfItsShortcut) {
  const KeyEquivalent keys[] = {KeyEquivalent("k"),          KeyEquivalent(","),        KeyEquivalent("é"),
                                KeyEquivalent::upArrow(),    KeyEquivalent::returnKey(), KeyEquivalent::deleteKey(),
                                KeyEquivalent::forwardDelete(), KeyEquivalent::escape(),  KeyEquivalent::tab(),
                                KeyEquivalent::space(),      KeyEquivalent::pageDown(), KeyEquivalent::home(),
                                KeyEquivalent::functionKey(1), KeyEquivalent::functionKey(35)};
  for (const KeyEquivalent& key : keys) {
    const QKeySequence sequence = vorlix::ui::keySequenceFor({key, {.control = true}});
    ASSERT_EQ(sequence.count(), 1) << key.character();
    EXPECT_EQ(vorlix::ui::keyEquivalentFor(sequence[0].key()), key) << key.character();
  }
  EXPECT_EQ(vorlix::ui::keyEquivalentFor(Qt::Key_Enter), KeyEquivalent::returnKey());
  EXPECT_EQ(vorlix::ui::keyEquivalentFor(Qt::Key_Backtab), KeyEquivalent::tab());
  EXPECT_EQ(vorlix::ui::keyEquivalentFor(Qt::Key_F11), KeyEquivalent::functionKey(11));
  EXPECT_EQ(vorlix::ui::keyEquivalentFor(Qt::Key_Shift), std::nullopt);
}

}  // namespace
