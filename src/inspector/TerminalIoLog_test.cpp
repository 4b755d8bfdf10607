/*
 * Draws the event log in a test ImGui frame and checks both the text it shows and the state it
 * changes. A test feeds escape sequences to a small terminal, presses keys or clicks, and then
 * reads the frame's text, the recorded events or the inspector's fields. Buttons, boxes and the
 * selected row are found by the colour of their drawn rectangles, so a frame has to be drawn
 * before they are looked up. Input also acts only through drawn frames, which makes the order of
 * feeding, drawing and checking matter.
 */
#include <gtest/gtest.h>

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "inspector/EventLogs.h"
#include "inspector/ImguiInput.h"
#include "inspector/TestFrame.h"
#include "inspector/TestInspector.h"

namespace nimbrel::inspector {
namespace {

using input::Key;
using Tag = ActionTagSet::Tag;

// GoogleTest builds a new fixture for each test, so each begins with an empty log, no selection
// and numbers from 1.
class TerminalIoLog : public ::testing::Test {
 protected:
  // Which window has the focus, which the keys go to, while the log is drawn.
  enum class Focus : std::uint8_t { as_it_is, log, elsewhere };

  // One frame of the log, returned as text. The focus is set before the log is drawn, because the
  // log asks for it while handling keys, and the lock is taken just around the call that needs it.
  std::string draw(Focus focus = Focus::as_it_is) {
    return frame.frame([&] {
      if (focus == Focus::log) ImGui::SetWindowFocus();
      if (focus == Focus::elsewhere) {
        // Ending this window makes the frame's own window current again, so the log is still drawn
        // there while the focus stays here.
        ImGui::Begin("elsewhere");
        ImGui::SetWindowFocus();
        ImGui::End();
      }
      const std::unique_lock lock(inspected.renderer_state);
      renderTerminalIo(*inspected.inspector, inspected.terminal.colors.palette, lock);
    });
  }

  std::vector<std::string> lines() { return testing::TestFrame::lines(draw()); }

  // The key goes down in one frame of the focused window and up in the next.
  void press(Key key) {
    const std::size_t index = *imgui_input::keyIndex(key);
    frame.io().KeysDown[index] = true;
    draw(Focus::log);
    // Without a frame with the key up, a second press of the same key would look like one long
    // hold, which ImGui reports again only after its repeat delay.
    frame.io().KeysDown[index] = false;
    draw(Focus::log);
  }

  void click(ImVec2 at) {
    frame.click(at, [&] { draw(); });
  }

  // The buttons of the window's first line: Pause, Filter and, with events, Clear.
  std::vector<ImRect> buttons(const ImGuiWindow* in = nullptr) {
    // Draws first, as the rectangles are those of the last frame. A window given as `in` narrows
    // the search to it.
    draw();
    return frame.rectangles(ImGui::GetColorU32(ImGuiCol_Button), in);
  }

  Inspector& inspector() { return *inspected.inspector; }

  testing::InspectedTermio inspected{40, 4};
  testing::TestFrame frame;
};

TEST_F(TerminalIoLog, EventsShowNewestFirstUnderTheButtons) {
  EXPECT_EQ(lines().at(0), "[ Pause ] [ Filter ]");
  EXPECT_EQ(lines().at(1), "Waiting for events...");
  // Bold on, a CSI sequence, then a character set choice, an ESC sequence: events 1 and 2, so 2
  // stands on top.
  inspected.feed("\x1b[1m\x1b(B");
  EXPECT_EQ(lines(), (std::vector<std::string>{"[ Pause ] [ Filter ] [ Clear ]",
                                                 "--------------------------------", "", "| 2 | esc | ( B |", "| 1 | csi | 1 m |"}));
}

TEST_F(TerminalIoLog, PauseStopsTheRecordingUntilResumed) {
  click(buttons().at(0).GetCenter());
  inspected.change([](Inspector::Locked& locked) { EXPECT_TRUE(locked.vt_paused); });
  EXPECT_EQ(lines().at(0), "[ Resume ] [ Filter ]");
  inspected.feed("\x1b[A");
  EXPECT_TRUE(inspected.events().empty());
  click(buttons().at(0).GetCenter());
  inspected.feed("\x1b[A");
  // One event, not two: what arrived during the pause is not made up for after it.
  EXPECT_EQ(inspected.events().size(), 1u);
}

// The selection after each key, from none.
TEST_F(TerminalIoLog, KeysMoveTheSelectionAlongTheRows) {
  inspected.feed("\x1b[A\x1b[B\x1b[C");  // numbers 1 to 3, 3 the top row
  struct Case {
    std::vector<Key> keys;
    std::optional<std::uint32_t> selected;
  };
  // From no selection, j starts at the top row and k at the bottom one. The ends do not wrap: four
  // times j goes 3, 2, 1 and stays at 1, and k at 3 stays at 3.
  const std::vector<Case> cases = {
      {{Key::key_j}, 3},
      {{Key::key_j, Key::key_k}, 3},
      {{Key::key_j, Key::arrow_down}, 2},
      {{Key::key_j, Key::key_j, Key::key_j, Key::key_j}, 1},
      {{Key::key_k}, 1},
      {{Key::arrow_up, Key::arrow_up}, 2},
      {{Key::arrow_up, Key::key_j}, 1},
  };
  for (const Case& c : cases) {
    inspector().vt_selected.reset();
    inspector().vt_scroll_pending = false;
    inspector().vt_scroll_allowed = false;
    for (const Key key : c.keys) press(key);
    EXPECT_EQ(inspector().vt_selected, c.selected) << ::testing::PrintToString(c.keys);
    EXPECT_TRUE(inspector().vt_scroll_allowed);
  }
}

TEST_F(TerminalIoLog, KeysSelectNothingWithoutTheFocus) {
  inspected.feed("\x1b[A");
  const std::size_t index = *imgui_input::keyIndex(Key::key_j);
  frame.io().KeysDown[index] = true;
  draw(Focus::elsewhere);
  EXPECT_FALSE(inspector().vt_selected.has_value());
  EXPECT_FALSE(inspector().vt_scroll_pending);
}

TEST_F(TerminalIoLog, TheSelectedEventShowsItsScrollRegionAndMetadata) {
  inspected.feed("\x1b]2;hello\x07\x1b[A");
  inspected.change([](Inspector::Locked& locked) {
    // 256 bytes is the shortest name that leaves no room for its zero byte, so the error text
    // replaces the name but the value remains.
    EXPECT_TRUE(locked.vt_events[0].setMetadata(std::string(256, 'k'), "too long a name"));
  });
  // The first press picks event 2, the newest; the second steps to event 1, which carries the
  // metadata.
  press(Key::key_j);
  press(Key::key_j);
  ASSERT_EQ(inspector().vt_selected, 1u);
  EXPECT_FALSE(inspector().vt_scroll_pending) << "scrolled into view";
  const std::string log = draw();
  // The whole grid of 40 columns and 4 rows, with the last row and column as indexes: 3 and 39.
  EXPECT_NE(log.find("| Scroll Region | T=0 B=3 L=0 R=39 |"), std::string::npos) << log;
  EXPECT_NE(log.find("| data | hello |"), std::string::npos) << log;
  EXPECT_NE(log.find("| <internal error> | too long a name |"), std::string::npos) << log;
  EXPECT_EQ(log.find("| 2 | csi | A |\n| Scroll"), std::string::npos) << "only the selected one";
}

TEST_F(TerminalIoLog, TheSelectedEventsPenShowsInTheTerminalsPalette) {
  inspected.terminal.colors.palette[4] = {10, 200, 30};
  // SGR 34 sets the foreground to palette entry 4, and event 2, recorded after it, holds a cursor
  // with that pen.
  inspected.feed("\x1b[34m\x1b[A");
  press(Key::key_j);
  ASSERT_EQ(inspector().vt_selected, 2u);
  const std::string log = draw();
  EXPECT_NE(log.find("Palette 4"), std::string::npos) << log;
  EXPECT_EQ(frame.rectangles(IM_COL32(10, 200, 30, 255)).size(), 1u) << "the entry's swatch";
}

TEST_F(TerminalIoLog, ClickingTheSelectedRowClearsTheSelection) {
  inspected.feed("\x1b[A");
  press(Key::key_j);
  ASSERT_EQ(inspector().vt_selected, 1u);
  // ImGui fills a selected Selectable with the header colour, which finds the row without knowing
  // the layout.
  const std::vector<ImRect> selected = frame.rectangles(ImGui::GetColorU32(ImGuiCol_Header));
  ASSERT_EQ(selected.size(), 1u);
  click({selected[0].Min.x + 4.0F, selected[0].Min.y + 4.0F});
  EXPECT_FALSE(inspector().vt_selected.has_value());
  EXPECT_FALSE(inspector().vt_scroll_allowed);
  EXPECT_TRUE(frame.rectangles(ImGui::GetColorU32(ImGuiCol_Header)).empty());
}

TEST_F(TerminalIoLog, ClearEmptiesTheLogAndRestartsTheNumbers) {
  inspected.feed("\x1b[A\x1b[A\x1b[A");
  press(Key::key_j);
  const std::vector<ImRect> line = buttons();
  ASSERT_EQ(line.size(), 3u);
  click(line[2].GetCenter());
  EXPECT_TRUE(inspected.events().empty());
  EXPECT_EQ(lines().at(1), "Waiting for events...");
  inspected.feed("\x1b[A");
  EXPECT_EQ(inspected.events(), (std::vector<testing::Recorded>{{1, VtEvent::Kind::csi, "A"}}));
  EXPECT_EQ(inspector().vt_selected, 3u) << "kept, matching nothing";
}

// Whether the filter popup's window drew a check mark inside `box`.
bool checked(const ImGuiWindow& popup, const ImRect& box) {
  // Any one vertex in the mark's colour is enough, as an unticked box draws none.
  const ImU32 mark = ImGui::GetColorU32(ImGuiCol_CheckMark);
  for (const ImDrawVert& vertex : popup.DrawList->VtxBuffer) {
    if (vertex.col == mark && box.Contains(vertex.pos)) return true;
  }
  return false;
}

TEST_F(TerminalIoLog, TheFilterPopupChangesOnlyWhatIsRecordedLater) {
  inspected.feed("\x1b[A\x1b(B");
  const std::vector<testing::Recorded> before = inspected.events();
  ASSERT_EQ(before.size(), 2u);
  click(buttons().at(1).GetCenter());
  const ImGuiWindow* popup = ImGui::FindWindowByName("Filter");
  ASSERT_TRUE(popup != nullptr && popup->Active);
  // An auto-sized popup takes a frame to measure its contents, so the boxes are looked up after
  // one more.
  draw();
  // Nine boxes, then the text filter's field.
  const std::vector<ImRect> boxes = frame.rectangles(ImGui::GetColorU32(ImGuiCol_FrameBg), popup);
  ASSERT_EQ(boxes.size(), 10u);
  EXPECT_FALSE(checked(*popup, boxes[0])) << "print";
  for (std::size_t i = 1; i < 9; ++i) EXPECT_TRUE(checked(*popup, boxes[i])) << i;

  // Boxes follow the order of filter_tags: 0 is print, excluded until ticked here, and 2 is
  // csi_dispatch, recorded until unticked.
  click(boxes[0].GetCenter());
  click(boxes[2].GetCenter());
  inspected.change([](Inspector::Locked& locked) {
    EXPECT_FALSE(locked.vt_excluded.contains(Tag::print));
    EXPECT_TRUE(locked.vt_excluded.contains(Tag::csi_dispatch));
    EXPECT_FALSE(locked.vt_excluded.contains(Tag::esc_dispatch));
  });
  draw();
  EXPECT_TRUE(checked(*popup, boxes[0]));
  EXPECT_FALSE(checked(*popup, boxes[2]));
  EXPECT_EQ(inspected.events(), before) << "the events kept stay";

  inspected.feed("\x1b[B\x1b(0");
  std::vector<testing::Recorded> after = before;
  // The excluded CSI sequence still used up number 3, so the ESC sequence after it gets 4.
  after.push_back({4, VtEvent::Kind::esc, "( 0"});
  EXPECT_EQ(inspected.events(), after);

  const std::vector<ImRect> close = frame.rectangles(ImGui::GetColorU32(ImGuiCol_Button), popup);
  ASSERT_EQ(close.size(), 1u);
  click(close[0].GetCenter());
  // The click's handler closes the popup; the window stops being active in a frame that no longer
  // begins it.
  draw();
  EXPECT_FALSE(popup->Active);
}

}  // namespace
}  // namespace nimbrel::inspector
