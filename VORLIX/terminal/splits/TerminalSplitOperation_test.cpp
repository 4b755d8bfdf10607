/*
 * Checks the arithmetic and the state changes behind a drop on a terminal pane: a pointer position
 * picks a zone, the zone gives the half of the pane to highlight, and a state carried from event
 * to event decides whether the drop may go ahead. The functions under test take and return plain
 * values, so most cases are tables of input and expected result.
 */
#include "terminal/splits/TerminalSplitOperation.h"

#include <gtest/gtest.h>

namespace vorlix {
namespace {

using Zone = TerminalSplitDropZone;
using Kind = TerminalSplitDropEvent::Kind;
using Proposal = TerminalSplitDropProposal;

TEST(TerminalSplitDropZone, IsTheNearestEdgeWithTiesToLeftRightTopBottom) {
  const Size pane{200, 100};
  struct Case {
    Point at;
    Zone zone;
  };
  // Distances count as fractions of the pane's size, not in pixels: (10, 5) is 10 from the left
  // and 5 from the top, yet both are 0.05, so the tie goes to left.
  const Case cases[] = {
      {{100, 50}, Zone::left},   // the centre
      {{180, 50}, Zone::right},  // 0.9 w
      {{100, 5}, Zone::top},     // 0.05 h
      {{10, 5}, Zone::left},     // 0.05 w, 0.05 h
      {{100, 95}, Zone::bottom},
      {{190, 95}, Zone::right},
  };
  for (const Case& c : cases) EXPECT_EQ(calculateDropZone(c.at, pane), c.zone) << c.at.x << "," << c.at.y;
}

TEST(TerminalSplitDropZone, RawValuesAreItsWords) {
  for (const Zone zone : {Zone::top, Zone::bottom, Zone::left, Zone::right}) {
    EXPECT_EQ(dropZoneFromRawValue(rawValue(zone)), zone);
  }
  EXPECT_EQ(rawValue(Zone::bottom), "bottom");
  EXPECT_EQ(dropZoneFromRawValue("Top"), std::nullopt);
  EXPECT_EQ(dropZoneFromRawValue(""), std::nullopt);
}

TEST(TerminalSplitDropZone, HighlightsTheHalfOnItsSide) {
  const Size pane{200, 100};
  EXPECT_EQ(dropHighlight(Zone::top, pane), (SplitRect{0, 0, 200, 50}));
  EXPECT_EQ(dropHighlight(Zone::bottom, pane), (SplitRect{0, 50, 200, 50}));
  EXPECT_EQ(dropHighlight(Zone::left, pane), (SplitRect{0, 0, 100, 100}));
  EXPECT_EQ(dropHighlight(Zone::right, pane), (SplitRect{100, 0, 100, 100}));
}

TEST(TerminalSplitLeafDropState, FollowsItsTransitionTable) {
  const TerminalSplitLeafDropState idle = TerminalSplitLeafDropState::idle();
  const TerminalSplitLeafDropState overLeft{Zone::left};
  struct Case {
    TerminalSplitLeafDropState from;
    TerminalSplitDropEvent event;
    TerminalSplitLeafDropState to;
    std::optional<Proposal> proposal;
  };
  // Only a move over a pane already entered yields the proposal to move. A self drag clears the
  // zone, so a move right after it is the idle row and forbidden.
  const Case cases[] = {
      {idle, {Kind::enter, Zone::top}, {Zone::top}, std::nullopt},
      {overLeft, {Kind::enter, Zone::right}, {Zone::right}, std::nullopt},
      {overLeft, {Kind::move, Zone::bottom}, {Zone::bottom}, Proposal::move},
      {idle, {Kind::move, Zone::bottom}, idle, Proposal::forbidden},
      {overLeft, {Kind::leave}, idle, std::nullopt},
      {idle, {Kind::leave}, idle, std::nullopt},
      {overLeft, {Kind::perform}, idle, std::nullopt},
      {overLeft, {Kind::selfDragStarted}, idle, std::nullopt},
  };
  for (const Case& c : cases) {
    const TerminalSplitDropStep step = nextDropState(c.from, c.event);
    EXPECT_EQ(step.state, c.to) << static_cast<int>(c.event.kind);
    EXPECT_EQ(step.proposal, c.proposal) << static_cast<int>(c.event.kind);
  }
  // Equality must look at the zone, or the state checks above would pass for a wrong one.
  EXPECT_NE(overLeft, (TerminalSplitLeafDropState{Zone::right}));
}

}  // namespace
}  // namespace vorlix
