/*
 * Sends pointer moves, scrolls and pressure stages through the C calls to a bare handle and looks
 * at the core's mouse state, the bytes written for the program and the log. MouseHandle gives the
 * core a grid with round cell sizes, so that the expected numbers can be worked out by hand.
 * Terminal modes are switched by feeding escape sequences, as a program would do it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nimbrel/nimbrel.h>

#include <string>

#include "embed/TestSurface.h"
#include "support/LogCapture.h"
#include "support/TestAllocators.h"
#include "surface/TestMouse.h"
#include "surface/TestWrites.h"

namespace nimbrel::embed {
namespace {

using testing::BareHandle;
using ::testing::ElementsAre;

// Unpadded cells of 10 × 20 pixels over the bare surface's 20 × 5.
constexpr surface::testing::CellGrid grid{.cols = 20, .rows = 5, .cell_width = 10, .cell_height = 20, .padding = 0};

struct MouseHandle : BareHandle {
  explicit MouseHandle(Allocator& allocator = heapAllocator()) : BareHandle({}, allocator) {
    core().size = grid.size();
  }
  // Draining empties the mailbox, so each call returns what was written since the last one.
  std::string written() { return surface::testing::drainWrites(core().io_mailbox); }
};

TEST(SurfaceMouse, CapturedWhileTheProgramAsksForMouseEventsWhateverMouseReportingSays) {
  MouseHandle h;
  // Reporting is off throughout; the answer follows the terminal's mouse mode alone.
  h.core().mouse_reporting = false;
  EXPECT_FALSE(nimbrel_surface_mouse_captured(h.surface()));
  h.bare.feed("\x1b[?9h");
  EXPECT_TRUE(nimbrel_surface_mouse_captured(h.surface()));
  h.bare.feed("\x1b[?9l\x1b[?1003h");
  EXPECT_TRUE(nimbrel_surface_mouse_captured(h.surface()));
  h.bare.feed("\x1b[?1003l");
  EXPECT_FALSE(nimbrel_surface_mouse_captured(h.surface()));
}

// Every move is reported in pixels: a dropped one sends nothing.
TEST(SurfaceMouse, AMoveOfLessThanAPixelBothWaysIsDropped) {
  MouseHandle h;
  // Mode 1003 reports all motion and 1016 reports it in pixels. In the replies 35 is 32 for motion
  // plus 3 for no button, and ctrl adds 16 to make 51.
  h.bare.feed("\x1b[?1003h\x1b[?1016h");
  nimbrel_surface_mouse_pos(h.surface(), 10.2, 10.2, NIMBREL_MODS_NONE);
  EXPECT_EQ(h.written(), "\x1b[<35;10;10M");

  // Moves by 0.7 and 0.4, both under a pixel. The whole call is dropped, its ctrl modifier
  // included.
  nimbrel_surface_mouse_pos(h.surface(), 10.9, 10.6, NIMBREL_MODS_CTRL);
  EXPECT_EQ(h.written(), "");
  EXPECT_EQ(h.core().mouse.position, (terminal::Coordinate::Surface{.x = 10.2f, .y = 10.2f}));
  EXPECT_EQ(h.core().mouse.mods, input::Mods{});

  // Measured from the stored 10.2, not the dropped 10.9, this is a full pixel and counts; from
  // 10.9 it would be 0.3 and be dropped.
  nimbrel_surface_mouse_pos(h.surface(), 11.2, 10.2, NIMBREL_MODS_CTRL);
  EXPECT_EQ(h.written(), "\x1b[<51;11;10M");
  EXPECT_EQ(h.core().mouse.position, (terminal::Coordinate::Surface{.x = 11.2f, .y = 10.2f}));
}

TEST(SurfaceMouse, PositionsArePointsTimesTheContentScale) {
  MouseHandle h;
  // Different factors show that the axes are not mixed up: 10.25 × 2 is 20.5 and 10 × 3 is 30.
  h.handle.content_scale = {.x = 2, .y = 3};
  nimbrel_surface_mouse_pos(h.surface(), 10.25, 10, NIMBREL_MODS_NONE);
  EXPECT_EQ(h.core().mouse.position, (terminal::Coordinate::Surface{.x = 20.5, .y = 30}));
  // Half a point is a pixel at scale 2.
  nimbrel_surface_mouse_pos(h.surface(), 10.75, 10, NIMBREL_MODS_NONE);
  EXPECT_EQ(h.core().mouse.position, (terminal::Coordinate::Surface{.x = 21.5, .y = 30}));
}

TEST(SurfaceMouse, TheLowBitOfTheScrollModsMakesTheDeltaPixels) {
  // The shift leaves the low bit clear, so the momentum phase by itself does not make a delta
  // precise.
  constexpr nimbrel_input_scroll_mods_t changed_momentum = NIMBREL_MOUSE_MOMENTUM_CHANGED << 1;
  MouseHandle h;
  nimbrel_surface_mouse_scroll(h.surface(), 0, 7, 1 | changed_momentum);
  // Seven pixels are less than the 20 of a row, so they wait as a remainder.
  EXPECT_EQ(h.core().mouse.scroll_remainder_y, 7);
  h.core().config.mouse_scroll_multiplier.discrete = 0.25;
  nimbrel_surface_mouse_scroll(h.surface(), 0, 1, changed_momentum);
  // One discrete step is 1 × 20 × 0.25 = 5 pixels, added to the 7 left over.
  EXPECT_EQ(h.core().mouse.scroll_remainder_y, 12);
}

TEST(SurfaceMouse, AScrollThatFailsIsLogged) {
  nimbrel::testing::SwitchedAllocator allocator;
  {
    MouseHandle h(allocator);
    // On the alternate screen with mode 1007, a scroll is sent to the program as cursor keys. The
    // multiplier of 100 below makes that write big enough to need the allocator.
    h.bare.feed("\x1b[?1049h\x1b[?1007h");
    h.core().config.mouse_scroll_multiplier.discrete = 100;
    nimbrel::testing::LogCapture log;
    // Failing just around the scroll, so that the setup and the checks can allocate.
    allocator.failing = true;
    nimbrel_surface_mouse_scroll(h.surface(), 0, 1, 0);
    allocator.failing = false;
    EXPECT_THAT(log.lines(), ElementsAre("error(embedded_window): error in scroll callback err=error.OutOfMemory"));
    EXPECT_EQ(h.written(), "");
  }
}

TEST(SurfaceMouse, AnInvalidPressureStageIsLoggedAndChangesNothing) {
  MouseHandle h;
  nimbrel::testing::LogCapture log;
  // One past the deepest stage, then one below none: both ends of the range are tried.
  nimbrel_surface_mouse_pressure(h.surface(), 3, 1.0);
  nimbrel_surface_mouse_pressure(h.surface(), -1, 1.0);
  EXPECT_THAT(log.lines(), ElementsAre("warning(embedded_window): invalid mouse pressure stage value=3",
                                       "warning(embedded_window): invalid mouse pressure stage value=-1"));
  EXPECT_EQ(h.core().mouse.pressure_stage, input::MousePressure::none);
  nimbrel_surface_mouse_pressure(h.surface(), NIMBREL_MOUSE_PRESSURE_DEEP, 0.5);
  EXPECT_EQ(h.core().mouse.pressure_stage, input::MousePressure::deep);
}

}  // namespace
}  // namespace nimbrel::embed
