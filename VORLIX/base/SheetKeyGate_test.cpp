/*
 * Tables of timed key events are played into a fresh gate, and its answer is compared after each
 * one. Times count from the sheet's showing and the interval is 400 ms throughout. The steps of a
 * case depend on each other, since the gate remembers its last refusal and the keys it holds. A
 * separate test covers the query that must leave that memory alone.
 */
#include "base/SheetKeyGate.h"

#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace vorlix {
namespace {

using namespace std::chrono_literals;
using Stroke = SheetKeyGate::Stroke;

// The gate only compares codes, so the values matter just in being different.
constexpr std::uint32_t enter = 36;
constexpr std::uint32_t space = 65;
constexpr std::uint32_t letter = 38;

// One key at a time after the sheet showed, and whether it reaches it.
struct Step {
  std::chrono::milliseconds after_shown;
  SheetKeyGate::Key key;
  bool admitted;
};

struct Case {
  std::string name;
  std::vector<Step> steps;
};

SheetKeyGate::Key press(std::uint32_t code) { return {Stroke::press, code, true}; }
SheetKeyGate::Key repeat(std::uint32_t code) { return {Stroke::repeat, code, true}; }
SheetKeyGate::Key release(std::uint32_t code) { return {Stroke::release, code, true}; }
// A key that only edits text: answers is false, so the gate passes it whatever its stroke or time.
SheetKeyGate::Key edit(Stroke stroke) { return {stroke, letter, false}; }

class SheetKeyGateCases : public ::testing::TestWithParam<Case> {};

TEST_P(SheetKeyGateCases, AdmitsOnlyKeysMeantForTheSheet) {
  const auto shown = SheetKeyGate::Clock::time_point() + 10s;
  SheetKeyGate gate(shown, 400ms);
  // Steps must run in order on the one gate; the index names the failing step.
  for (std::size_t index = 0; index < GetParam().steps.size(); ++index) {
    const Step& step = GetParam().steps[index];
    EXPECT_EQ(gate.admits(step.key, shown + step.after_shown), step.admitted) << "step " << index;
  }
}

// The bound is exact: a press at 400 ms is admitted, as the gate refuses only what is less than
// the interval away. In the long typing case the presses come 250 ms apart, so each is refused,
// though the one at 850 ms is far from the showing; the press at 1250 ms is 400 ms after that and
// passes.
INSTANTIATE_TEST_SUITE_P(
    SheetKeyGate, SheetKeyGateCases,
    ::testing::Values(
        // The Return that ends a command typed into the shell as the sheet came up.
        Case{"ReturnRightAfterShowing", {{0ms, press(enter), false}, {5ms, release(enter), false}}},
        Case{"KeyAfterAPause", {{400ms, press(enter), true}, {480ms, release(enter), true}}},
        // Typing that goes on past the interval never gets through: each
        // refused press starts it again.
        Case{"TypingThatGoesOn",
             {{100ms, press(letter), false},
              {350ms, press(space), false},
              {600ms, press(letter), false},
              {850ms, press(enter), false},
              {1250ms, press(enter), true}}},
        Case{"KeyHeldSinceBeforeTheSheet",
             {{0ms, repeat(enter), false}, {900ms, repeat(enter), false}, {950ms, release(enter), false}}},
        Case{"RefusedKeyHeldDown",
             {{10ms, press(space), false}, {500ms, repeat(space), false}, {600ms, release(space), false}}},
        Case{"AdmittedKeyHeldDown",
             {{500ms, press(space), true}, {800ms, repeat(space), true}, {900ms, release(space), true}}},
        Case{"ReleaseOfAnotherKey", {{500ms, press(letter), true}, {520ms, release(enter), false}}},
        // Editing a field's text answers nothing, and starts no refusal.
        Case{"EditingAField",
             {{0ms, edit(Stroke::press), true},
              {10ms, edit(Stroke::release), true},
              {401ms, press(enter), true}}}),
    [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

TEST(SheetKeyGate, TellsARefusalWithoutCountingIt) {
  const auto shown = SheetKeyGate::Clock::time_point() + 10s;
  SheetKeyGate gate(shown, 400ms);
  EXPECT_TRUE(gate.refusesPressAt(shown + 399ms));
  // Asked twice on purpose. Had either query counted as a refusal, the press at 400 ms would come
  // 1 ms after it and be refused.
  EXPECT_TRUE(gate.refusesPressAt(shown + 399ms));
  EXPECT_FALSE(gate.refusesPressAt(shown + 400ms));
  EXPECT_TRUE(gate.admits(press(enter), shown + 400ms));
}

}  // namespace
}  // namespace vorlix
