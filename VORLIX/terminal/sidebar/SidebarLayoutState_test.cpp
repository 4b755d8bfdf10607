/*
 * Tests the layout against real user defaults in a temporary folder and a notification center of
 * its own. Several windows opened on the same pair behave like the windows of one application, so
 * a collapse in one can be followed in another. Each window records the animation flag of every
 * signal, and a recorder keeps the collapse notices, so the tests can tell what was shown, saved
 * and announced, and also that nothing was. The drag tests join the layout to a resize drag on a
 * hand-moved clock. The last test checks the extents alone.
 */
#include "terminal/sidebar/SidebarLayoutState.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "base/testing/ManualMainQueue.h"
#include "base/testing/NotificationRecorder.h"
#include "base/testing/TemporaryFolder.h"
#include "terminal/sidebar/SidebarResizeDrag.h"

namespace vorlix {

// GoogleTest finds this by argument-dependent lookup in the namespace of the type, so it must stay
// outside the unnamed namespace below.
void PrintTo(const SidebarLayoutState::Presentation& p, std::ostream* out) {
  *out << "{widths " << p.leftWidth << "/" << p.rightWidth << ", sidebars " << p.leftSidebarVisible << "/"
       << p.rightSidebarVisible << ", handles " << p.leftHandleVisible << "/" << p.rightHandleVisible << ", rail "
       << p.expandRailVisible << ", rail only " << p.leftShowsRailOnly << "}";
}

namespace {

using namespace std::chrono_literals;
using Presentation = SidebarLayoutState::Presentation;
using ::testing::ElementsAre;

// Spelled out again instead of taken from SidebarMeasures, so that a changed key, which would lose
// users' saved preferences, fails here.
constexpr const char* left_width_key = "TerminalSidebarWidth";
constexpr const char* right_width_key = "TerminalRightSidebarWidth";
constexpr const char* left_collapsed_key = "vorlix.sidebar.collapsed";
constexpr const char* right_collapsed_key = "vorlix.rightSidebar.collapsed";
constexpr const char* left_notice = "vorlix.sidebar.collapseChanged";
constexpr const char* right_notice = "vorlix.rightSidebar.collapseChanged";

// The fields not named keep the defaults of Presentation, which describe two expanded sides.
constexpr Presentation both_expanded{.leftWidth = 256, .rightWidth = 320};
// The expand rail is hidden too, by the default of its field.
constexpr Presentation pane_fullscreen{.leftWidth = 0,
                                       .rightWidth = 0,
                                       .leftSidebarVisible = false,
                                       .rightSidebarVisible = false,
                                       .leftHandleVisible = false,
                                       .rightHandleVisible = false};

// A layout and the animation flags of what it showed.
struct Window {
  // The slot is connected after the layout is built, so the vector holds later changes alone. It
  // captures this, so a Window must stay where it was made; open puts it on the heap.
  explicit Window(SidebarLayoutState::Services services) : state(services) {
    connection = state.presentationChanged.connect([this](bool animated) { shown.push_back(animated); });
  }

  SidebarLayoutState state;
  std::vector<bool> shown;
  // Declared last and so destroyed first, before the vector its slot writes to.
  Connection connection;
};

struct SidebarLayoutStateTest : ::testing::Test {
  std::unique_ptr<Window> open() { return std::make_unique<Window>(SidebarLayoutState::Services{defaults, center}); }
  // Empty when nothing is stored, which lets a test tell an unwritten key from a stored false.
  std::optional<DefaultsValue> stored(const char* key) const { return defaults.object(key); }

  // The order of these members matters: the defaults are built from the folder and the queue, and
  // the recorder from the center, so each must come after what it uses.
  testing::ManualMainQueue queue;
  testing::TemporaryFolder root;
  Defaults defaults{root.path(), queue};
  NotificationCenter center;
  testing::NotificationRecorder posted{{left_notice, right_notice}, center};
};

TEST_F(SidebarLayoutStateTest, EmptyDefaultsShowBothSidesExpandedWithoutRail) {
  const auto window = open();
  EXPECT_EQ(window->state.presentation(), both_expanded);
  EXPECT_FALSE(window->state.isLeftSidebarCollapsed());
  EXPECT_FALSE(window->state.isRightSidebarCollapsed());
  EXPECT_FALSE(window->state.isPaneFullscreen());
}

TEST_F(SidebarLayoutStateTest, StoredWidthsAreReadAfreshWithNothingPositiveMeaningTheDefaultAndThenBounded) {
  struct Case {
    SidebarSide side;
    std::optional<DefaultsValue> stored;
    double width;
  };
  const Case cases[] = {
      {SidebarSide::left, std::nullopt, 256}, {SidebarSide::left, 1000.0, 520}, {SidebarSide::left, 50.0, 140},
      {SidebarSide::left, -5.0, 256},         {SidebarSide::left, 0.0, 256},    {SidebarSide::left, 300.0, 300},
      {SidebarSide::right, std::nullopt, 320}, {SidebarSide::right, 200.0, 320}, {SidebarSide::right, 2000.0, 1400},
      {SidebarSide::right, 700.0, 700},
  };
  // Opened once before the loop, so a right answer for each row proves that the width is not
  // cached.
  const auto window = open();
  for (const Case& each : cases) {
    const char* const key = each.side == SidebarSide::left ? left_width_key : right_width_key;
    if (each.stored) {
      defaults.set(key, *each.stored);
    } else {
      defaults.remove(key);
    }
    EXPECT_EQ(window->state.storedWidth(each.side), each.width) << key;
    // A second window, opened after the change, shows that construction applies the same rule as
    // storedWidth.
    const Presentation launched = open()->state.presentation();
    EXPECT_EQ(each.side == SidebarSide::left ? launched.leftWidth : launched.rightWidth, each.width) << key;
  }
}

TEST_F(SidebarLayoutStateTest, StoredCollapsesAreShownAtLaunch) {
  defaults.set(left_collapsed_key, true);
  defaults.set(right_collapsed_key, true);
  const auto window = open();
  // The two sides collapse differently: the left sidebar stays visible at 56 as a rail, while the
  // right one vanishes and the separate 14-point expand rail stands in.
  EXPECT_EQ(window->state.presentation(), (Presentation{.leftWidth = 56,
                                                        .rightWidth = 14,
                                                        .rightSidebarVisible = false,
                                                        .leftHandleVisible = false,
                                                        .rightHandleVisible = false,
                                                        .expandRailVisible = true,
                                                        .leftShowsRailOnly = true}));
  EXPECT_TRUE(window->shown.empty());
}

TEST_F(SidebarLayoutStateTest, ACollapseIsStoredAnnouncedAndShownWithAnimation) {
  struct Case {
    SidebarSide side;
    const char* key;
    const char* notice;
    Presentation collapsed;
  };
  const Case cases[] = {
      {SidebarSide::left, left_collapsed_key, left_notice,
       {.leftWidth = 56, .rightWidth = 320, .leftHandleVisible = false, .leftShowsRailOnly = true}},
      {SidebarSide::right, right_collapsed_key, right_notice,
       {.leftWidth = 256,
        .rightWidth = 14,
        .rightSidebarVisible = false,
        .rightHandleVisible = false,
        .expandRailVisible = true}},
  };
  for (const Case& each : cases) {
    // A new window for each side; the round before ended by storing false, so this one starts
    // expanded again.
    const auto window = open();
    posted.clear();
    window->state.setCollapsed(each.side, true);
    EXPECT_TRUE(window->state.isCollapsed(each.side));
    EXPECT_EQ(window->state.presentation(), each.collapsed) << each.key;
    // The layout also hears its own notice, so a single entry shows that it does not act on it a
    // second time.
    EXPECT_THAT(window->shown, ElementsAre(true));
    EXPECT_EQ(stored(each.key), DefaultsValue(true));
    ASSERT_THAT(posted.names(), ElementsAre(each.notice));
    EXPECT_EQ(posted.posted()[0].sender, &window->state);
    EXPECT_EQ(posted.posted()[0].userInfo.get<bool>("collapsed"), true);

    // With no width stored, expanding returns to the defaults of 256 and 320.
    window->state.setCollapsed(each.side, false);
    EXPECT_EQ(window->state.presentation(), both_expanded) << each.key;
    EXPECT_EQ(stored(each.key), DefaultsValue(false));
    EXPECT_EQ(posted.posted().back().userInfo.get<bool>("collapsed"), false);
  }
}

TEST_F(SidebarLayoutStateTest, SettingTheStateASideHasWritesAndPostsNothing) {
  const auto window = open();
  for (const SidebarSide side : {SidebarSide::left, SidebarSide::right}) window->state.setCollapsed(side, false);
  window->state.setPaneFullscreen(false);
  // Not even false is written: the setter returns before it reaches the defaults.
  EXPECT_FALSE(stored(left_collapsed_key));
  EXPECT_FALSE(stored(right_collapsed_key));
  EXPECT_TRUE(posted.posted().empty());
  EXPECT_TRUE(window->shown.empty());
}

TEST_F(SidebarLayoutStateTest, ExpandingTheLeftSideShowsTheWidthSavedLastEvenByAnotherWindow) {
  const auto first = open();
  const auto second = open();
  first->state.setLeftSidebarCollapsed(true);
  EXPECT_TRUE(second->state.isLeftSidebarCollapsed());
  first->state.setLeftSidebarCollapsed(false);
  // The second window goes to 256 + 44 = 300 and saves it; the first goes to 256 - 50 = 206 and
  // does not.
  second->state.resize(SidebarSide::left, 44);
  second->state.saveWidth(SidebarSide::left);
  first->state.resize(SidebarSide::left, -50);  // never saved

  // Collapsing and expanding makes the first window read the stored width again, so 300 replaces
  // its own 206.
  first->state.setLeftSidebarCollapsed(true);
  first->state.setLeftSidebarCollapsed(false);
  EXPECT_EQ(first->state.presentation().leftWidth, 300);
}

TEST_F(SidebarLayoutStateTest, ACollapseRepeatsInEveryOtherWindowButNotBackInItsOwn) {
  const auto first = open();
  const auto second = open();
  first->state.setRightSidebarCollapsed(true);
  EXPECT_TRUE(second->state.isRightSidebarCollapsed());
  EXPECT_EQ(second->state.presentation(), first->state.presentation());
  EXPECT_THAT(first->shown, ElementsAre(true));
  // The follower animates as well, though the change came from elsewhere.
  EXPECT_THAT(second->shown, ElementsAre(true));
  // Following repeats nothing: one notice from the window that changed.
  EXPECT_EQ(posted.posted().size(), 1U);
  // A window opened later gets no notice and learns of the collapse from the defaults.
  EXPECT_TRUE(open()->state.isRightSidebarCollapsed());
}

TEST_F(SidebarLayoutStateTest, ANoticeWithoutABooleanCollapsedChangesNothing) {
  const auto window = open();
  // Its address serves as a sender that is no layout, so the notices are not dropped as a window's
  // own.
  const int other_sender = 0;
  // In turn: no entry, an integer 1, a string, and a Boolean under another key. None may be
  // converted or taken for a collapse.
  const UserInfo infos[] = {{}, {{"collapsed", 1}}, {{"collapsed", std::string("true")}}, {{"hidden", true}}};
  for (const char* notice : {left_notice, right_notice}) {
    for (const UserInfo& info : infos) center.post(notice, &other_sender, info);
  }
  EXPECT_EQ(window->state.presentation(), both_expanded);
  EXPECT_FALSE(window->state.isLeftSidebarCollapsed());
  EXPECT_FALSE(window->state.isRightSidebarCollapsed());
  EXPECT_TRUE(window->shown.empty());
}

TEST_F(SidebarLayoutStateTest, TheTourExpandsTheRightSideOfEveryWindow) {
  defaults.set(right_collapsed_key, true);
  const auto first = open();
  const auto second = open();
  // Both windows listen for this. Whichever way the change reaches a window, by the tour or by the
  // other's notice, it must end up expanded.
  center.post(SidebarLayoutState::tourFocusRightSidebar);
  for (const Window* window : {first.get(), second.get()}) {
    EXPECT_FALSE(window->state.isRightSidebarCollapsed());
    EXPECT_EQ(window->state.presentation(), both_expanded);
  }
  EXPECT_EQ(stored(right_collapsed_key), DefaultsValue(false));
}

TEST_F(SidebarLayoutStateTest, PaneFullscreenHidesEverythingAndDefersCollapsesUntilItEnds) {
  const auto window = open();
  const auto other = open();
  // Widens the right side to 400 without saving, for the check at the end of this test.
  window->state.resize(SidebarSide::right, -80);
  // Drops the entry of that resize, so the counts below start at full screen.
  window->shown.clear();

  window->state.setPaneFullscreen(true);
  EXPECT_EQ(window->state.presentation(), pane_fullscreen);
  EXPECT_THAT(window->shown, ElementsAre(false));

  // One collapse is made here and the other arrives by notice, so both ways of changing a flag are
  // tried during full screen.
  window->state.setLeftSidebarCollapsed(true);
  other->state.setRightSidebarCollapsed(true);
  EXPECT_EQ(window->state.presentation(), pane_fullscreen);
  // Still the one entry from entering: neither collapse was shown.
  EXPECT_THAT(window->shown, ElementsAre(false));
  EXPECT_TRUE(window->state.isLeftSidebarCollapsed());
  EXPECT_TRUE(window->state.isRightSidebarCollapsed());
  EXPECT_EQ(stored(left_collapsed_key), DefaultsValue(true));
  // The other window is not in full screen and follows at once.
  EXPECT_TRUE(other->state.isLeftSidebarCollapsed());
  EXPECT_EQ(other->state.presentation().leftWidth, 56);

  window->state.setPaneFullscreen(false);
  EXPECT_FALSE(window->state.isPaneFullscreen());
  // Both windows now have both sides collapsed, so the deferred flags give the same picture as
  // those shown directly.
  EXPECT_EQ(window->state.presentation(), other->state.presentation());
  EXPECT_THAT(window->shown, ElementsAre(false, false));

  // Expanding reads the stored width, not the one the unsaved drag left.
  window->state.setRightSidebarCollapsed(false);
  // The width is 320 and not 400.
  EXPECT_EQ(window->state.presentation().rightWidth, 320);
}

TEST_F(SidebarLayoutStateTest, ResizingGrowsTheLeftSideAndShrinksTheRightWithinBoundsAndOnlyOnAChange) {
  struct Case {
    SidebarSide side;
    double distance;
    double left;
    double right;
    bool shown;
  };
  // The bounds at work: 256 - 200 = 56 becomes 140, 256 + 1000 becomes 520, and on the right 320 +
  // 5000 becomes 1400. A right drag of 40 gives 280, which is raised back to 320, so nothing
  // changes and no signal is sent.
  const Case cases[] = {
      {SidebarSide::left, 40, 296, 320, true},    {SidebarSide::left, -200, 140, 320, true},
      {SidebarSide::left, 1000, 520, 320, true},  {SidebarSide::left, -4, 252, 320, true},
      {SidebarSide::right, -40, 256, 360, true},  {SidebarSide::right, 40, 256, 320, false},
      {SidebarSide::right, -5000, 256, 1400, true}, {SidebarSide::left, 0, 256, 320, false},
  };
  for (const Case& each : cases) {
    const auto window = open();
    window->state.resize(each.side, each.distance);
    EXPECT_EQ(window->state.presentation().leftWidth, each.left) << each.distance;
    EXPECT_EQ(window->state.presentation().rightWidth, each.right) << each.distance;
    EXPECT_EQ(window->shown.size(), each.shown ? 1U : 0U) << each.distance;
    // A resize leaves the defaults alone until the width is saved.
    EXPECT_FALSE(stored(left_width_key));
    EXPECT_FALSE(stored(right_width_key));
  }
}

// A drag of a handle as the window's view wires it: distances resize, the
// release saves.
struct Drag {
  // The callbacks hold references to the layout and the log, so both must outlive the drag.
  Drag(SidebarLayoutState& state, SidebarSide side, double x, std::vector<std::string>& log)
      : drag(x, {.moved =
                     [&state, side, &log](double distance) {
                       log.push_back("moved " + std::to_string(static_cast<int>(distance)));
                       state.resize(side, distance);
                     },
                 .ended =
                     [&state, side, &log] {
                       log.emplace_back("saved");
                       state.saveWidth(side);
                     }}) {}

  SidebarResizeDrag drag;
};

TEST_F(SidebarLayoutStateTest, AQuickDragReportsSumsAtMostEverySixtiethAndTheReleaseTheRestBeforeSaving) {
  const auto window = open();
  std::vector<std::string> log;
  Drag left(window->state, SidebarSide::left, 300, log);
  // At 0 and 10 ms nothing is reported yet, as less than a sixtieth of a second has passed. At 17
  // ms the whole way from 300 to 320 comes out as one distance of 20.
  left.drag.dragTo(302);
  queue.advance(10ms);
  left.drag.dragTo(310);
  EXPECT_TRUE(log.empty());
  queue.advance(7ms);
  left.drag.dragTo(320);
  EXPECT_THAT(log, ElementsAre("moved 20"));
  // 16 ms after that report is still short of 16.7, so 335 and 340 are held back.
  queue.advance(16ms);
  left.drag.dragTo(335);
  left.drag.dragTo(340);
  EXPECT_THAT(log, ElementsAre("moved 20"));
  // The release reports the remaining 340 - 320 = 20 before it saves, so the stored width is 256 +
  // 40 = 296 and not 276.
  left.drag.release();
  EXPECT_THAT(log, ElementsAre("moved 20", "moved 20", "saved"));
  EXPECT_EQ(window->state.presentation().leftWidth, 296);
  EXPECT_EQ(stored(left_width_key), DefaultsValue(296.0));
}

TEST_F(SidebarLayoutStateTest, DraggingTheRightHandleLeftWidensTheRightSideAndSavesIt) {
  const auto window = open();
  std::vector<std::string> log;
  Drag right(window->state, SidebarSide::right, 900, log);
  // Lets the first interval pass, so the next move is reported at once and the release has nothing
  // left to add.
  queue.advance(20ms);
  right.drag.dragTo(860);
  right.drag.release();
  EXPECT_THAT(log, ElementsAre("moved -40", "saved"));
  // The distance 860 - 900 = -40 is subtracted on the right: 320 + 40 = 360.
  EXPECT_EQ(window->state.presentation().rightWidth, 360);
  EXPECT_EQ(stored(right_width_key), DefaultsValue(360.0));
}

TEST_F(SidebarLayoutStateTest, ADragEndingWhereItStartedSavesTheUnchangedWidth) {
  // Out of bounds on purpose: the window shows 520.
  defaults.set(left_width_key, 1000.0);
  const auto window = open();
  std::vector<std::string> log;
  Drag left(window->state, SidebarSide::left, 300, log);
  // Out by 30 and back within the first interval, so the sum is 0 by the time a report is due, and
  // none is made.
  left.drag.dragTo(330);
  left.drag.dragTo(300);
  queue.advance(20ms);
  left.drag.dragTo(300);
  left.drag.release();
  EXPECT_THAT(log, ElementsAre("saved"));
  EXPECT_TRUE(window->shown.empty());
  // The release saves the width as shown, so the stored 1000 is replaced by 520.
  EXPECT_EQ(stored(left_width_key), DefaultsValue(520.0));
}

}  // namespace
}  // namespace vorlix

namespace vorlix {
namespace {

TEST(SidebarLayoutPresentation, EachSideTakesItsSidebarAndHandleAndTheRightTheRailBesideTheContent) {
  struct Case {
    const char* what;
    Presentation shown;
    double left;
    double right;
  };
  // The handle flags keep their defaults, because the extents look at the visibility of the
  // sidebars and the rail alone.
  const auto presentation = [](bool left, bool right, bool rail) {
    Presentation shown;
    shown.leftWidth = 256;
    shown.rightWidth = 320;
    shown.leftSidebarVisible = left;
    shown.rightSidebarVisible = right;
    shown.expandRailVisible = rail;
    return shown;
  };
  // The widths stay 256 and 320 in every row, so the results show that a hidden sidebar's width is
  // not counted: the right side collapsed to its rail takes 14, without the 320 or the handle's 6.
  const Case cases[] = {
      {"both shown", presentation(true, true, false), 256 + 6, 320 + 6},
      {"right collapsed to its rail", presentation(true, false, true), 256 + 6, 14},
      {"pane full screen", presentation(false, false, false), 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.shown.leftExtent(), c.left) << c.what;
    EXPECT_EQ(c.shown.rightExtent(), c.right) << c.what;
  }
}

}  // namespace
}  // namespace vorlix
