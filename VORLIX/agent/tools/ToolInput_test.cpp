#include "agent/tools/ToolInput.h"

#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace vorlix {
namespace {

using nlohmann::json;
using Input::Key;
using Input::Mods;

TEST(ToolInput, StringsAreTrimmedAndBlankOrOtherValuesAreNothing) {
  const json input = {{"plain", "ls -la"},     {"padded", " \t make\r\n"}, {"blank", " \n\t"},
                      {"number", 5},           {"null", nullptr},         {"array", json::array({"x"})},
                      {"wide", "\u2003go\u2003"}};
  const std::vector<std::pair<const char*, std::optional<std::string>>> table = {
      {"plain", "ls -la"}, {"padded", "make"}, {"blank", std::nullopt},   {"number", std::nullopt},
      {"null", std::nullopt}, {"array", std::nullopt}, {"missing", std::nullopt}, {"wide", "go"},
  };
  for (const auto& [key, expected] : table) EXPECT_EQ(toolInputString(input, key), expected) << key;
  EXPECT_EQ(toolInputString(json::array({"plain"}), "plain"), std::nullopt) << "input that is no object";
}

TEST(ToolInput, IntegersFromIntegersAndFiniteNumbersOnly) {
  constexpr auto largest = std::numeric_limits<std::int64_t>::max();
  constexpr auto smallest = std::numeric_limits<std::int64_t>::min();
  const json input = {{"int", 42},
                      {"negative", -7},
                      {"cut", 2.9},
                      {"cutNegative", -2.9},
                      {"huge", 1e30},
                      {"hugeNegative", -1e30},
                      {"unsignedHuge", std::numeric_limits<std::uint64_t>::max()},
                      {"decimalText", "12"},
                      {"nan", std::nan("")},
                      {"infinite", std::numeric_limits<double>::infinity()},
                      {"flag", true}};
  const std::vector<std::pair<const char*, std::optional<std::int64_t>>> table = {
      {"int", 42},           {"negative", -7},            {"cut", 2},
      {"cutNegative", -2},   {"huge", largest},           {"hugeNegative", smallest},
      {"unsignedHuge", largest}, {"decimalText", std::nullopt}, {"nan", std::nullopt},
      {"infinite", std::nullopt}, {"flag", std::nullopt},  {"missing", std::nullopt},
  };
  for (const auto& [key, expected] : table) EXPECT_EQ(toolInputInt(input, key), expected) << key;
}

TEST(ToolInput, KeySpecsAndTheirNames) {
  struct Case {
    std::string text;
    std::vector<std::string> modifiers;
    std::optional<TerminalKeySpec> expected;
    std::string displayName;
  };
  const std::vector<Case> table = {
      {"^c", {}, TerminalKeySpec{Key::c, {Mods::ctrl}}, "ctrl+c"},
      {"c", {"ctrl"}, TerminalKeySpec{Key::c, {Mods::ctrl}}, "ctrl+c"},
      {"enter", {}, TerminalKeySpec{Key::enter, {}}, "enter"},
      {"Return", {" Shift "}, TerminalKeySpec{Key::enter, {Mods::shift}}, "shift+enter"},
      {"cmd+shift+t", {"opt"}, TerminalKeySpec{Key::t, {Mods::alt | Mods::shift | Mods::super}}, "alt+shift+super+t"},
      {"ctrl-pgdn", {}, TerminalKeySpec{Key::pageDown, {Mods::ctrl}}, "ctrl+pageDown"},
      {"ctrl+-", {}, TerminalKeySpec{Key::minus, {Mods::ctrl}}, "ctrl+minus"},
      {"-", {}, TerminalKeySpec{Key::minus, {}}, "minus"},
      {" ", {}, TerminalKeySpec{Key::space, {}}, "space"},
      {"7", {}, TerminalKeySpec{Key::digit7, {}}, "digit7"},
      {"F5", {}, TerminalKeySpec{Key::f5, {}}, "f5"},
      {"arrowUp", {}, TerminalKeySpec{Key::arrowUp, {}}, "arrowUp"},
      {"frobnicate", {}, std::nullopt, ""},
      {"c", {"hyper"}, std::nullopt, ""},
      {"hyper+c", {}, std::nullopt, ""},
  };
  for (const Case& entry : table) {
    const std::optional<TerminalKeySpec> parsed = parseTerminalKeySpec(entry.text, entry.modifiers);
    EXPECT_EQ(parsed, entry.expected) << '"' << entry.text << '"';
    if (parsed) {
      EXPECT_EQ(keySpecDisplayName(*parsed), entry.displayName) << '"' << entry.text << '"';
    }
  }
}

TEST(ToolInput, TheTextAKeyTypesOnItsOwn) {
  const std::vector<std::pair<Key, std::optional<std::string>>> table = {
      {Key::a, "a"},         {Key::z, "z"},          {Key::digit0, "0"}, {Key::digit9, "9"},
      {Key::backslash, "\\"}, {Key::bracketLeft, "["}, {Key::quote, "'"}, {Key::space, " "},
      {Key::enter, std::nullopt}, {Key::tab, std::nullopt}, {Key::f1, std::nullopt},
  };
  for (const auto& [key, expected] : table) EXPECT_EQ(keyText(key), expected) << Input::rawName(key);
}

}  // namespace
}  // namespace vorlix
