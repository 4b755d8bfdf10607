/*
 * Checks the three translations from Qt's input values against tables of expected results,
 * including input that has to be ignored. The scroll cases feed whole runs of phases, since each
 * answer depends on the phases before it.
 */
#include "ui/surface/QtInput.h"

#include <vector>

#include <gtest/gtest.h>

namespace {

using vorlix::Input::Momentum;
using vorlix::Input::MouseButton;
using Mods = vorlix::Input::Mods;

TEST(QtInput, ModsFromQtModifiersTheLockStateAndTheSides) {
  struct Case {
    const char* what;
    Qt::KeyboardModifiers modifiers;
    bool capsLocked;
    std::uint32_t sides;
    std::uint32_t mods;
  };
  // Some expectations are plain numbers, which pins the bit values as well as the names: 65 is
  // shift (1) plus right shift (64), 16 is caps lock, and 512 is right super.
  const Case cases[] = {
      {"shift held on the right", Qt::ShiftModifier, false, Mods::shiftRight, 65},
      {"caps lock alone", Qt::NoModifier, true, 0, 16},
      {"the four modifiers", Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier, false, 0,
       Mods::shift | Mods::ctrl | Mods::alt | Mods::super},
      {"a right-hand bit without its modifier stays", Qt::NoModifier, false, Mods::superRight, 512},
      {"all four right-hand bits", Qt::ControlModifier, false,
       Mods::shiftRight | Mods::ctrlRight | Mods::altRight | Mods::superRight, Mods::ctrl | 64 | 128 | 256 | 512},
      {"sides give no modifier and no lock", Qt::NoModifier, false, Mods::shift | Mods::caps | Mods::num, 0},
      {"the keypad and the group switch are no modifiers", Qt::KeypadModifier | Qt::GroupSwitchModifier, false, 0, 0},
  };
  for (const Case& c : cases) {
    // The case text names the failing row, as the bare numbers would say little.
    EXPECT_EQ(vorlix::ui::modsFromQt(c.modifiers, c.capsLocked, Mods{c.sides}).rawValue, c.mods) << c.what;
  }
}

TEST(QtInput, MouseButtonsFromQt) {
  struct Case {
    Qt::MouseButton qt;
    MouseButton button;
  };
  // The last two entries, ExtraButton5 and NoButton, have no counterpart and test the fallback.
  const Case cases[] = {
      {Qt::LeftButton, MouseButton::left},      {Qt::RightButton, MouseButton::right},
      {Qt::MiddleButton, MouseButton::middle},  {Qt::BackButton, MouseButton::eight},
      {Qt::ForwardButton, MouseButton::nine},   {Qt::ExtraButton3, MouseButton::ten},
      {Qt::ExtraButton4, MouseButton::eleven},  {Qt::ExtraButton5, MouseButton::unknown},
      {Qt::NoButton, MouseButton::unknown},
  };
  for (const Case& c : cases) EXPECT_EQ(vorlix::ui::mouseButtonFromQt(c.qt), c.button) << c.qt;
}

// Each call starts a new tracker, so the flag carries over within one list of phases but not from
// one expectation to the next.
std::vector<Momentum> momentumOf(const std::vector<Qt::ScrollPhase>& phases) {
  vorlix::ui::ScrollMomentumTracker tracker;
  std::vector<Momentum> momentum;
  for (const Qt::ScrollPhase phase : phases) momentum.push_back(tracker.next(phase));
  return momentum;
}

TEST(QtInput, OnlyMomentumAndItsEndCarryMomentum) {
  using enum Momentum;
  // The fingers' own part of the run gives none; the flag is set by the first momentum phase, and
  // the end then turns it into ended.
  EXPECT_EQ(momentumOf({Qt::ScrollBegin, Qt::ScrollUpdate, Qt::ScrollMomentum, Qt::ScrollMomentum, Qt::ScrollEnd}),
            (std::vector{none, none, changed, changed, ended}));
  EXPECT_EQ(momentumOf({Qt::ScrollBegin, Qt::ScrollUpdate, Qt::ScrollEnd}), (std::vector{none, none, none}))
      << "a run the finger ended has none";
  // The first end clears the flag, so the second has nothing left to end.
  EXPECT_EQ(momentumOf({Qt::ScrollMomentum, Qt::ScrollEnd, Qt::ScrollEnd}), (std::vector{changed, ended, none}));
  EXPECT_EQ(momentumOf({Qt::ScrollMomentum, Qt::ScrollBegin, Qt::ScrollEnd}), (std::vector{changed, none, none}))
      << "a new run ends the momentum of the last";
  // A wheel without phases reports NoScrollPhase, which takes the default branch.
  EXPECT_EQ(momentumOf({Qt::NoScrollPhase}), (std::vector{none}));
}

}  // namespace
