/*
 * Tests the overlay rules by building OverlayInputs by hand and looking at the layout that comes
 * back, so no pane or window is needed. Fields a test does not name keep their defaults, which
 * describe a healthy, unfocused pane outside a split, in an active window. Two tests also read a
 * configuration without a handle, and the last one changes the shared secure input state and has
 * to undo that.
 */
#include "bridge/OverlayModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bridge/BridgeTypes.h"
#include "bridge/Config.h"
#include "bridge/SecureInput.h"

namespace vorlix {
namespace {

// Names instead of enum values make a failed comparison readable.
std::vector<std::string> names(const OverlayLayout& layout) {
  std::vector<std::string> shown;
  for (const OverlayLayer layer : layout.present) shown.emplace_back(overlayLayerName(layer));
  return shown;
}

// A pane that is dimmed unless one of the two focus flags or the opacity prevents it.
OverlayInputs splitPane(bool surfaceFocus, bool lastFocused, double opacity = 0.85) {
  return {.isSplit = true, .surfaceFocus = surfaceFocus, .lastFocused = lastFocused, .unfocusedSplitOpacity = opacity};
}

TEST(OverlayModel, DimsOnlyTheUnfocusedPanesOfASplit) {
  struct Case {
    const char* what;
    OverlayInputs inputs;
    bool dimmed;
  };
  // The first and last rows are both unfocused and differ in the split; the last two differ only
  // in which pane had the focus last.
  const Case cases[] = {
      {"a lone unfocused pane", {.surfaceFocus = false}, false},
      {"a lone focused pane", {.surfaceFocus = true}, false},
      {"the focused pane of a split", splitPane(true, true), false},
      {"the last focused pane while focus is elsewhere", splitPane(false, true), false},
      {"another pane of the split", splitPane(false, false), true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(overlayLayout(c.inputs).has(OverlayLayer::dimming), c.dimmed) << c.what;
  }
}

TEST(OverlayModel, DimmingOpacityIsWhatTheConfiguredOpacityLeaves) {
  struct Case {
    double configured;
    bool present;
    double opacity;
  };
  // The dimming is 1 minus the configured value: 0.7 leaves 0.3, and 0.0 covers the pane wholly.
  // 1.5 would give -0.5, so the layer is absent and the opacity reads 0.
  const Case cases[] = {{0.85, true, 0.15}, {0.7, true, 0.3}, {1.0, false, 0}, {1.5, false, 0}, {0.0, true, 1.0}};
  for (const Case& c : cases) {
    const OverlayLayout layout = overlayLayout(splitPane(false, false, c.configured));
    EXPECT_EQ(layout.has(OverlayLayer::dimming), c.present) << c.configured;
    // Compared with a tolerance, as 1 - 0.85 is not exactly 0.15 in binary floating point.
    EXPECT_NEAR(layout.dimmingOpacity, c.opacity, 1e-9) << c.configured;
  }
}

// The expected 0.15 means that the missing handle reads as 0.85; a reading of 0 would dim the pane
// with opacity 1.
TEST(OverlayModel, AConfigurationWithoutHandleDimsAsAFailedRead) {
  const Config none(nullptr);
  OverlayInputs inputs = splitPane(false, false, none.unfocusedSplitOpacity());
  EXPECT_NEAR(overlayLayout(inputs).dimmingOpacity, 0.15, 1e-9);
}

TEST(OverlayModel, FailureScreenPrefersTheUnhealthyRenderer) {
  struct Case {
    bool healthy;
    bool error;
    std::optional<FailureScreen> screen;
  };
  // The last row has both faults at once and shows which of them wins.
  const Case cases[] = {{true, false, std::nullopt},
                        {true, true, FailureScreen::initializationError},
                        {false, false, FailureScreen::rendererUnhealthy},
                        {false, true, FailureScreen::rendererUnhealthy}};
  for (const Case& c : cases) {
    const OverlayLayout layout = overlayLayout({.healthy = c.healthy, .error = c.error});
    EXPECT_EQ(layout.failure, c.screen) << c.healthy << c.error;
    // The layer must be present exactly when there is a screen to draw in it.
    EXPECT_EQ(layout.has(OverlayLayer::failure), c.screen.has_value());
  }
}

TEST(OverlayModel, BottomBarsStackTheLinkAboveTheExitMessageInAFontOfTheCell) {
  // Four fifths of 50 is 40, above the limit of 30; four fifths of 20 is 16, below it.
  const OverlayLayout both = overlayLayout({.hoverUrl = true, .childExited = true, .cellHeight = 50});
  EXPECT_EQ(both.bottomBars, (std::vector{BottomBar::linkBanner, BottomBar::childExited}));
  EXPECT_DOUBLE_EQ(both.bottomBarFontSize, 30);
  EXPECT_DOUBLE_EQ(overlayLayout({.cellHeight = 20}).bottomBarFontSize, 16);
  EXPECT_FALSE(overlayLayout({.cellHeight = 20}).has(OverlayLayer::bottomBars));
}

// Secure input needs the pane's focus and dimming needs its absence, so no inputs can show both;
// this list has the dimming. The grab handle is missing because its row is constantly off.
TEST(OverlayModel, LayersAreListedInStackingOrder) {
  const OverlayInputs everything{.progressShown = true, .readonly = true, .keyStatePending = true, .hoverUrl = true,
                                 .searching = true, .bell = true, .highlighted = true, .healthy = false,
                                 .isSplit = true};
  EXPECT_EQ(names(overlayLayout(everything)),
            (std::vector<std::string>{"terminal", "progressBar", "readonlyBadge", "keyStateIndicator", "bottomBars",
                                      "searchBar", "bellBorder", "highlight", "failure", "dimming"}));
  EXPECT_EQ(names(overlayLayout({})), std::vector<std::string>{"terminal"});
}

TEST(OverlayModel, ARemovedProgressReportShowsNoBar) {
  using State = Action::ProgressReport::State;
  EXPECT_FALSE(progressBarShown(std::nullopt));
  EXPECT_FALSE(progressBarShown(Action::ProgressReport{.state = State::remove, .progress = std::nullopt}));
  for (const State state : {State::set, State::error, State::indeterminate, State::pause}) {
    EXPECT_TRUE(progressBarShown(Action::ProgressReport{.state = state, .progress = 5}));
  }
}

TEST(OverlayModel, SecureInputShowsOnlyWhenAllFourHold) {
  const OverlayInputs all{.surfaceFocus = true, .windowFocus = true, .secureInputEnabled = true,
                          .secureInputIndication = true};
  EXPECT_TRUE(overlayLayout(all).has(OverlayLayer::secureInput));
  // Pointers to the four members let one loop switch off each condition in turn.
  for (bool OverlayInputs::*off : {&OverlayInputs::surfaceFocus, &OverlayInputs::windowFocus,
                                   &OverlayInputs::secureInputEnabled, &OverlayInputs::secureInputIndication}) {
    // A new copy each time, so that exactly one condition is false.
    OverlayInputs one = all;
    one.*off = false;
    EXPECT_FALSE(overlayLayout(one).has(OverlayLayer::secureInput));
  }
}

TEST(OverlayModel, SecureInputIsNeverShownOnLinux) {
  // Only its address matters, as the key of the scoped request.
  int pane = 0;
  SecureInput::shared().scoped[&pane] = true;
  SecureInput::shared().apply();
  // Both focus conditions hold, so the layer can stay away only if the shared state or the
  // configuration says no.
  const OverlayInputs focused{.surfaceFocus = true,
                              .windowFocus = true,
                              .secureInputEnabled = SecureInput::shared().enabled.get(),
                              .secureInputIndication = Config(nullptr).macosSecureInputIndication()};
  EXPECT_FALSE(overlayLayout(focused).has(OverlayLayer::secureInput));
  // The state outlives the test, and the key would point at a variable that is gone. The EXPECT
  // above does not end the test when it fails, so this still runs.
  SecureInput::shared().removeScoped(&pane);
}

}  // namespace
}  // namespace vorlix
