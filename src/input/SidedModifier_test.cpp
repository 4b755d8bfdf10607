/*
 * Runs SidedModifier::parse over a table of accepted and rejected names.
 */
#include "input/SidedModifier.h"

#include <gtest/gtest.h>

namespace nimbrel::input {
namespace {

using Modifier = SidedModifier::Modifier;
using Side = Mods::Side;

// Rejected names fail at different points: "middle_alt" has a known word but no known side,
// "left_" leaves an empty word, and "num_lock" splits into side "num" and word "lock". "_shift"
// passes because an empty side counts as none, and "Left_ctrl" shows that sides are matched by
// case.
TEST(SidedModifier, ReadsASideAndAModifier) {
  const struct {
    std::string_view text;
    Result<SidedModifier> expected;
  } cases[] = {
      {"ctrl", SidedModifier{Modifier::ctrl, std::nullopt}},
      {"left_ctrl", SidedModifier{Modifier::ctrl, Side::left}},
      {"right_option", SidedModifier{Modifier::alt, Side::right}},
      {"right_alt", SidedModifier{Modifier::alt, Side::right}},
      {"left_command", SidedModifier{Modifier::super, Side::left}},
      {"shift", SidedModifier{Modifier::shift, std::nullopt}},
      {"_shift", SidedModifier{Modifier::shift, std::nullopt}},
      {"middle_alt", fail(Error::InvalidMod)},
      {"left_caps_lock", fail(Error::InvalidMod)},
      {"num_lock", fail(Error::InvalidMod)},
      {"Left_ctrl", fail(Error::InvalidMod)},
      {"left_", fail(Error::InvalidMod)},
      {"", fail(Error::InvalidMod)},
  };
  for (const auto& c : cases) EXPECT_EQ(SidedModifier::parse(c.text), c.expected) << c.text;
}

}  // namespace
}  // namespace nimbrel::input
