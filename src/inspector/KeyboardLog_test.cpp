/*
 * Tests the Keyboard window by drawing it without a screen and reading back what was drawn. The
 * fixture's record() builds a key event record and hands it to the inspector, draw() renders one
 * frame and returns its logged text, and rows() cuts that text down to the table. Colours, row
 * backgrounds and buttons are checked through the rectangles found in a window's drawing, and
 * hovering is simulated by setting the mouse position before the next draw. Events must be
 * recorded before the draw that should show them.
 */
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "base/AllocatedText.h"
#include "input/KeyEncoder.h"
#include "inspector/EventLogs.h"
#include "inspector/TestFrame.h"

namespace nimbrel::inspector {
namespace {

using input::Key;
using input::KeyAction;
using input::KeyEvent;
using input::Mods;
using input::Binding::Action;
using input::Binding::ActionTag;

// What the key encoder writes for the event.
std::string encoded(const KeyEvent& event, const input::KeyEncoder::Options& options = {}) {
  std::array<char, 64> buffer{};
  input::SpanWriter out(buffer);
  EXPECT_TRUE(input::KeyEncoder::encode(out, event, options));
  // Copies the bytes out, since the buffer they were written to ends with this function.
  return std::string(out.written());
}

KeyEvent keyEvent(Key key, std::string_view text = {}, std::uint16_t mods = 0,
                  KeyAction action = KeyAction::press) {
  KeyEvent event;
  event.key = key;
  event.text = text;
  event.mods = Mods{mods};
  event.action = action;
  return event;
}

class KeyboardLog : public ::testing::Test {
 protected:
  // The ASSERTs leave just this helper when they fail, not the test that called it. Empty `pty`
  // leaves pty_bytes unset, which the table shows as a dash. The actions must be set before the
  // record is moved into the inspector.
  void record(const KeyEvent& event, std::string_view pty = {}, const std::vector<Action>& actions = {}) {
    termio::KeyEventRecord made = *termio::KeyEventRecord::create(heapAllocator(), event);
    if (!pty.empty()) made.pty_bytes = *AllocatedText::copy(heapAllocator(), pty);
    ASSERT_TRUE(made.setActions(actions));
    ASSERT_TRUE(inspector->recordKeyEvent(std::move(made)));
  }

  std::string draw() {
    return frame.frame([&] { renderKeyboard(*inspector); });
  }

  // The table's rows as logged: the header first.
  std::vector<std::string> rows() {
    // Needs at least one recorded event: the empty window logs a single line, fewer than the three
    // erased below.
    std::vector<std::string> lines = testing::TestFrame::lines(draw());
    lines.erase(lines.begin(), lines.begin() + 3);  // the Clear button, the separator, the table's start
    return lines;
  }

  ImGuiWindow* table() { return frame.child("table_key_events"); }

  void click(ImVec2 at) {
    frame.click(at, [&] { draw(); });
  }

  testing::TestFrame frame;
  // Declared before the inspector that is created with it, so it is destroyed after the inspector.
  std::mutex terminal_lock;
  InspectorPtr inspector = *Inspector::create(heapAllocator(), terminal_lock);
};

TEST_F(KeyboardLog, WithoutEventsItAsksForAKey) {
  EXPECT_EQ(draw(), "No recorded key events. Press a key with the terminal focused to record it.");
}

TEST_F(KeyboardLog, RowsShowEachEventNewestFirst) {
  record(keyEvent(Key::key_a, "a", Mods::shift | Mods::super), "a");
  const KeyEvent up = keyEvent(Key::arrow_up);
  // In application cursor mode the up arrow is sent as ESC O A instead of ESC [ A, hence "ESC OA"
  // in the expected row.
  record(up, encoded(up, {.cursor_key_application = true}));
  const KeyEvent enter = keyEvent(Key::enter, {}, 0, KeyAction::repeat);
  record(enter, encoded(enter));
  // The two UTF-8 bytes C3 A9 are one code point and show as U+E9. No PTY bytes are given, so that
  // column has a dash, and the two actions are joined by a comma.
  record(keyEvent(Key::key_e, "\xc3\xa9", 0, KeyAction::release), {},
         {Action::make<ActionTag::goto_tab>(3), Action::make<ActionTag::new_tab>()});
  // The byte FF is not valid UTF-8: the Key column passes it through raw, while the UTF-8 column
  // shows "?". Caps lock alone leaves the Mods cell blank.
  record(keyEvent(Key::unidentified, "\xff", Mods::caps_lock));
  EXPECT_EQ(rows(), (std::vector<std::string>{
                        "| Action | Key | Mods | UTF-8 | PTY Encoding | Binding |",
                        "| press | \xff | | ? | - | - |",
                        "| release | key_e | - | U+E9  | - | goto_tab, new_tab |",
                        "| repeat | enter | - | - | 0xD  | - |",
                        "| press | arrow_up | - | - | ESC OA | - |",
                        // The buttons begin a line of the log of their own.
                        "| press | key_a |",
                        "[ S ] [ M ]",
                        "| U+61  | a | - |",
                    }));
}

TEST_F(KeyboardLog, RowsTakeTheirActionsBackground) {
  // One press and one repeat, so each of those two tints must appear once and the release tint not
  // at all.
  record(keyEvent(Key::key_a));
  record(keyEvent(Key::key_a, {}, 0, KeyAction::repeat));
  draw();
  EXPECT_EQ(frame.rectangles(IM_COL32(74, 111, 74, 26), table()).size(), 1u);
  EXPECT_EQ(frame.rectangles(IM_COL32(111, 90, 74, 26), table()).size(), 1u);
  EXPECT_TRUE(frame.rectangles(IM_COL32(90, 90, 106, 26), table()).empty());
}

TEST_F(KeyboardLog, TheRowUnderThePointerIsMarked) {
  record(keyEvent(Key::key_a));
  const ImU32 marked = IM_COL32(255, 255, 255, 26);
  // Puts the pointer outside the window first, to show that no row is marked without it.
  frame.io().MousePos = {-100.0F, -100.0F};
  draw();
  ASSERT_TRUE(frame.rectangles(marked, table()).empty());
  // The press tint fills the whole row, so its rectangle supplies the edges that the pointer is
  // placed on next.
  const std::vector<ImRect> row = frame.rectangles(IM_COL32(74, 111, 74, 26), table());
  ASSERT_EQ(row.size(), 1u);
  // The topmost y of the row already counts as inside it.
  frame.io().MousePos = {row[0].GetCenter().x, row[0].Min.y};
  draw();
  const std::vector<ImRect> found = frame.rectangles(marked, table());
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].Min.y, row[0].Min.y);
  frame.io().MousePos = {row[0].GetCenter().x, row[0].Max.y + 1.0F};
  draw();
  EXPECT_TRUE(frame.rectangles(marked, table()).empty());
}

TEST_F(KeyboardLog, ShiftAndSuperShowTheirButtonsWithOneTooltip) {
  // The shift_side bit is set as well, and must add neither a third button nor a word to the
  // tooltip.
  record(keyEvent(Key::key_a, {}, Mods::shift | Mods::super | Mods::shift_side));
  const std::vector<std::string> shown = rows();
  EXPECT_EQ(std::vector(shown.begin() + 1, shown.end()),
            (std::vector<std::string>{"| press | key_a |", "[ S ] [ M ]", "| - | - | - |"}));
  const std::vector<ImRect> buttons = frame.rectangles(ImGui::GetColorU32(ImGuiCol_Button), table());
  ASSERT_EQ(buttons.size(), 2u);
  const float tooltip_width = ImGui::CalcTextSize("Shift+Super").x;
  for (const ImRect& button : buttons) {
    // Moving the pointer away between buttons lets the previous tooltip close, so each button has
    // to open it anew.
    frame.io().MousePos = {-100.0F, -100.0F};
    draw();
    frame.io().MousePos = button.GetCenter();
    int frames = 0;
    const ImGuiWindow* tooltip = nullptr;
    // The counter also rises on the check that ends the loop. A tooltip that opened on the first
    // draw would leave it at 2, so a value above 2 proves that at least one draw passed without
    // it. The limit of 30 keeps a missing tooltip from looping forever.
    while (frames++ < 30 && (tooltip == nullptr || !tooltip->Active)) {
      draw();
      tooltip = ImGui::FindWindowByName("##Tooltip_00");
    }
    ASSERT_TRUE(tooltip != nullptr && tooltip->Active);
    EXPECT_GT(frames, 2) << "the tooltip waits for the pointer to rest";
    draw();  // the tooltip's size follows its contents a frame later
    // Its one line, "Shift+Super".
    EXPECT_EQ(tooltip->ContentSize.x, tooltip_width);
  }
}

TEST_F(KeyboardLog, AnUnidentifiedKeyWithoutTextIsNamedInKeyZerosRed) {
  record(keyEvent(Key::unidentified));
  EXPECT_EQ(rows().at(1), "| press | unidentified | - | - | - | - |");
  // keyCell picks the colour from the key and not from the name shown, so the fallback name gets
  // the colour of the unidentified key.
  EXPECT_FALSE(frame.rectangles(IM_COL32(229, 114, 114, 255), table()).empty());
}

TEST_F(KeyboardLog, AComposingKeyIsStarredWithATooltip) {
  KeyEvent dead = keyEvent(Key::quote, "'");
  dead.composing = true;
  record(dead);
  EXPECT_EQ(rows().at(1), "| press | quote * | - | U+27  | - | - |");
  // The composing colour in bytes: 1.0 is 255, 0.6 * 255 is 153, and 0 stays 0.
  const std::vector<ImRect> star = frame.rectangles(IM_COL32(255, 153, 0, 255), table());
  ASSERT_EQ(star.size(), 1u) << "one glyph";
  frame.io().MousePos = star[0].GetCenter();
  draw();
  const ImGuiWindow* tooltip = ImGui::FindWindowByName("##Tooltip_00");
  ASSERT_TRUE(tooltip != nullptr && tooltip->Active) << "at once, without the rest delay";
  draw();
  EXPECT_EQ(tooltip->ContentSize.x, ImGui::CalcTextSize("Composing (dead key)").x);
}

TEST_F(KeyboardLog, ClearEmptiesTheLogAndKeepsItsRoom) {
  // Ten events are more than the ring's initial capacity, so it has grown by now; the ASSERT below
  // confirms it. Clearing must keep that larger capacity.
  for (int i = 0; i < 10; ++i) record(keyEvent(Key::key_a));
  const std::size_t room = inspector->key_events.capacity();
  ASSERT_GT(room, KeyEventRing::initial_capacity);
  draw();
  const std::vector<ImRect> buttons = frame.rectangles(ImGui::GetColorU32(ImGuiCol_Button));
  // The recorded keys have no modifiers and so draw no buttons of their own, which leaves Clear as
  // the one match.
  ASSERT_EQ(buttons.size(), 1u);
  click(buttons[0].GetCenter());
  EXPECT_EQ(inspector->key_events.size(), 0u);
  EXPECT_EQ(inspector->key_events.capacity(), room);
  EXPECT_EQ(draw(), "No recorded key events. Press a key with the terminal focused to record it.");
}

}  // namespace
}  // namespace nimbrel::inspector
