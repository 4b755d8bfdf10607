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

TEST(KeySequence, AKeyWithoutAQtKeyGivesNoSequence) {
  // No character, and the platform's F1, which no table here names.
  for (const char* character : {"", "\uF704"}) {
    EXPECT_TRUE(vorlix::ui::keySequenceFor({KeyEquivalent(character), {.command = true}}).isEmpty()) << character;
  }
}

TEST(KeySequence, APressedKeyGivesBackTheKeyOfItsShortcut) {
  const KeyEquivalent keys[] = {KeyEquivalent("k"),          KeyEquivalent(","),        KeyEquivalent("é"),
                                KeyEquivalent::upArrow(),    KeyEquivalent::returnKey(), KeyEquivalent::deleteKey(),
                                KeyEquivalent::forwardDelete(), KeyEquivalent::escape(),  KeyEquivalent::tab(),
                                KeyEquivalent::space(),      KeyEquivalent::pageDown(), KeyEquivalent::home()};
  for (const KeyEquivalent& key : keys) {
    const QKeySequence sequence = vorlix::ui::keySequenceFor({key, {.control = true}});
    ASSERT_EQ(sequence.count(), 1) << key.character();
    EXPECT_EQ(vorlix::ui::keyEquivalentFor(sequence[0].key()), key) << key.character();
  }
  EXPECT_EQ(vorlix::ui::keyEquivalentFor(Qt::Key_Enter), KeyEquivalent::returnKey());
  EXPECT_EQ(vorlix::ui::keyEquivalentFor(Qt::Key_Backtab), KeyEquivalent::tab());
  EXPECT_EQ(vorlix::ui::keyEquivalentFor(Qt::Key_F1), std::nullopt);
  EXPECT_EQ(vorlix::ui::keyEquivalentFor(Qt::Key_Shift), std::nullopt);
}

}  // namespace
