#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "surface/TestSurface.h"

namespace nimbrel::surface {
namespace {

using input::MousePressure;
using ::testing::IsEmpty;

// "hello world" on the first row, copied on select as by default.
struct Presser {
  Presser() { s.feed("hello world"); }

  // The left button went down on the cell, as the button handling leaves it.
  void pressLeftAt(std::uint16_t x, std::uint32_t y) {
    s.surface->mouse.button_states[std::size_t(input::MouseButton::left)] = input::MouseButtonState::press;
    ASSERT_TRUE(s.surface->mouse.setClickPin(s.at(x, y)));
  }
  void pressure(MousePressure stage) { ASSERT_TRUE(s.surface->mousePressureCallback(stage)); }

  std::optional<std::string> selectedText() {
    const auto text = s.surface->selectionString(heapAllocator());
    EXPECT_TRUE(text);
    if (!text || !*text) return std::nullopt;
    return std::string((*text)->view());
  }

  TestSurface s{20, 5};
};

TEST(MousePressure, ADeepPressWithTheLeftButtonHeldSelectsTheWordItWentDownOn) {
  Presser p;
  p.pressLeftAt(8, 0);
  p.pressure(MousePressure::normal);
  EXPECT_EQ(p.selectedText(), std::nullopt);
  p.pressure(MousePressure::deep);
  EXPECT_EQ(p.selectedText(), "world");
  EXPECT_EQ(p.s.surface->mouse.pressure_stage, MousePressure::deep);
  // The word is selected as it is: nothing is copied.
  EXPECT_THAT(p.s.runtime.writes, IsEmpty());
}

TEST(MousePressure, ASecondDeepPressInARowDoesNothing) {
  Presser p;
  p.pressLeftAt(1, 0);
  p.pressure(MousePressure::deep);
  ASSERT_EQ(p.selectedText(), "hello");
  ASSERT_TRUE(p.s.screen().select(std::nullopt));
  p.pressure(MousePressure::deep);
  EXPECT_EQ(p.selectedText(), std::nullopt);
  // Back through none, a deep press selects again.
  p.pressure(MousePressure::none);
  p.pressure(MousePressure::deep);
  EXPECT_EQ(p.selectedText(), "hello");
}

TEST(MousePressure, ADeepPressWithTheLeftButtonUpOnlyRecordsTheStage) {
  Presser p;
  ASSERT_TRUE(p.s.surface->mouse.setClickPin(p.s.at(1, 0)));
  p.pressure(MousePressure::deep);
  EXPECT_EQ(p.s.surface->mouse.pressure_stage, MousePressure::deep);
  EXPECT_EQ(p.selectedText(), std::nullopt);
}

TEST(MousePressure, NoWordUnderTheClickPinSelectsNothing) {
  Presser p;
  p.pressLeftAt(15, 2);
  p.pressure(MousePressure::deep);
  EXPECT_EQ(p.selectedText(), std::nullopt);
}

}  // namespace
}  // namespace nimbrel::surface
