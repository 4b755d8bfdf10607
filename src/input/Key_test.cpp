/*
 * Pins the numbers and names of the keys and the lookup by W3C name. Fixed cases cover single
 * spellings, both accepted and refused. One test instead walks all enumerators, makes each W3C
 * name with camelCase and expects keyFromW3C to lead back to the same key, so a new key is tested
 * without a row here.
 */
#include "input/Key.h"

#include <cctype>
#include <string>

#include <gtest/gtest.h>

namespace nimbrel::input {
namespace {

// Samples spread from 0 to 175 notice a key inserted or removed before them, since that shifts
// every later number. The name of delete_ has no underscore, which only the C++ keyword makes
// necessary.
TEST(Key, NamesAreNumberedInTheirOrder) {
  EXPECT_EQ(enumName(Key(0)), "unidentified");
  EXPECT_EQ(enumName(Key(6)), "digit_0");
  EXPECT_EQ(enumName(Key(68)), "delete");
  EXPECT_EQ(enumName(Key(120)), "escape");
  EXPECT_EQ(enumName(Key(175)), "paste");
  EXPECT_EQ(enumFromName<Key>("delete"), Key::delete_);
  EXPECT_EQ(enumFromName<Key>("Delete"), std::nullopt);
}

TEST(Key, FromNameIsExact) {
  const struct {
    std::string_view name;
    std::optional<Key> expected;
  } cases[] = {
      {"key_a", Key(20)},
      {"KeyA", std::nullopt},
      {"KEY_A", std::nullopt},
      {"space", Key(63)},
      {"f1", Key(121)},
      {"f_1", std::nullopt},
      {"unidentified", Key(0)},
      {"paste", Key(175)},
      {" paste", std::nullopt},
      {"past", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(enumFromName<Key>(c.name), c.expected) << c.name;
}

// "launch_app_1" in the W3C form "LaunchApp1".
std::string camelCase(std::string_view name) {
  std::string camel;
  bool word_start = true;
  for (const char c : name) {
    if (c == '_') {
      word_start = true;
    } else {
      // A digit that starts a word passes through toupper unchanged, so "app_1" becomes "App1".
      camel += word_start ? char(std::toupper(c)) : c;
      word_start = false;
    }
  }
  return camel;
}

TEST(Key, EveryKeyIsFoundByItsW3CName) {
  for (const Key key : enumValues<Key>()) {
    const std::string w3c = camelCase(enumName(key));
    EXPECT_EQ(keyFromW3C(w3c), key) << w3c;
  }
}

// Snake case is accepted beside the W3C form, also in capitals, but a word boundary may not be
// left out or misplaced.
TEST(Key, W3CLookup) {
  const struct {
    std::string_view name;
    std::optional<Key> expected;
  } cases[] = {
      {"KeyA", Key::key_a},
      {"KEY_A", Key::key_a},
      {"Key_A", Key::key_a},
      {"key_a", Key::key_a},
      {"Digit1", Key::digit_1},
      {"BracketLeft", Key::bracket_left},
      {"ArrowUp", Key::arrow_up},
      {"F12", Key::f12},
      {"F1", Key::f1},
      {"NumpadEnter", Key::numpad_enter},
      {"NumpadMemoryAdd", Key::numpad_memory_add},
      {"LaunchApp1", Key::launch_app_1},
      {"CapsLock", Key::caps_lock},
      {"KEYA", std::nullopt},
      {"kEyA", std::nullopt},
      {"keya", std::nullopt},
      {"F_1", std::nullopt},
      {"Key-A", std::nullopt},
      {"_KeyA", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(keyFromW3C(c.name), c.expected) << c.name;
}

TEST(Key, W3CNamesOver128BytesAreNotFound) {
  // 3 + 126 is 129 bytes, one more than the limit.
  const std::string long_name = "Key" + std::string(126, 'a');
  EXPECT_EQ(keyFromW3C(long_name), std::nullopt);
  // 64 capitals are within 128 bytes but their snake form is not.
  EXPECT_EQ(keyFromW3C(std::string(64, 'A')), std::nullopt);
}

}  // namespace
}  // namespace nimbrel::input
