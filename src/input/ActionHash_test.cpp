/*
 * Tests action hashing from two sides: which actions must share a hash, and exactly which bytes go
 * into it. The first table checks equality and hash together; the second compares with a one-shot
 * Wyhash over bytes written out by hand, so a change of order, width or byte order shows up even
 * where equal actions still agree.
 */
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "base/Wyhash.h"
#include "input/Action.h"

namespace nimbrel::input::Binding {
namespace {

using Tag = ActionTag;

// Dereferences without a check, so the text must be a valid action. A text parameter stays a view
// into the argument, which the string literals passed here outlive.
Action parsed(std::string_view text) { return *Action::parse(text); }

TEST(ActionHash, EqualActionsHashAlike) {
  const struct {
    Action a;
    Action b;
    // Expected of both eql and the hashes. Leaving out a default makes no difference:
    // "copy_to_clipboard" equals its ":mixed" form because parsing fills the parameter in.
    bool equal;
  } cases[] = {
      {parsed("text:hello"), parsed("text:hello"), true},
      {parsed("text:hello"), parsed("text:hell"), false},
      {parsed("csi:A"), parsed("esc:A"), false},
      {Action::make<Tag::cursor_key>({"\x1b[A", "\x1bOA"}), Action::make<Tag::cursor_key>({"\x1b[A", "\x1bOA"}), true},
      {Action::make<Tag::cursor_key>({"\x1b[A", "\x1bOA"}), Action::make<Tag::cursor_key>({"\x1b[A", "\x1bOB"}), false},
      // The texts' lengths are hashed, so where one ends and the next starts counts.
      {Action::make<Tag::cursor_key>({"ab", "c"}), Action::make<Tag::cursor_key>({"a", "bc"}), false},
      {parsed("increase_font_size:0"), parsed("increase_font_size:-0"), true},
      {parsed("increase_font_size:1"), parsed("increase_font_size:1.0"), true},
      {parsed("increase_font_size:1"), parsed("decrease_font_size:1"), false},
      {parsed("goto_tab:1"), parsed("goto_tab:2"), false},
      {parsed("copy_to_clipboard"), parsed("copy_to_clipboard:mixed"), true},
      {parsed("resize_split:up,10"), parsed("resize_split:up,10"), true},
      {parsed("resize_split:up,10"), parsed("resize_split:down,10"), false},
      {parsed("write_screen_file:copy,plain"), parsed("write_screen_file:copy,html"), false},
      {parsed("new_tab"), parsed("new_window"), false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.a.eql(c.b), c.equal) << &c - cases;
    // Different actions could collide in principle, but the inputs and the seed are fixed, so the
    // outcome is the same on every run.
    EXPECT_EQ(c.a.hash() == c.b.hash(), c.equal) << &c - cases;
  }
}

TEST(ActionHash, HashesTheTagAndTheParameterBytes) {
  const struct {
    Action action;
    // The tag's number comes first, so inserting an action earlier in the list shifts these
    // values. The parameter follows with its low byte first: 1.0f is 0x3F800000 and gives 00 00 80
    // 3F, while "hi" is followed by its length, 2, in eight bytes.
    std::vector<std::uint8_t> bytes;
  } cases[] = {
      {parsed("new_tab"), {37}},
      {parsed("text:hi"), {4, 'h', 'i', 2, 0, 0, 0, 0, 0, 0, 0}},
      {parsed("goto_tab:3"), {41, 3, 0, 0, 0, 0, 0, 0, 0}},
      {parsed("jump_to_prompt:-1"), {32, 0xFF, 0xFF}},
      {parsed("increase_font_size:1"), {12, 0x00, 0x00, 0x80, 0x3F}},
      {parsed("increase_font_size:-0"), {12, 0, 0, 0, 0}},
      {parsed("adjust_selection:page_up"), {31, 4}},
      {parsed("write_screen_file:open,html"), {34, 2, 2}},
      {parsed("resize_split:left,300"), {53, 2, 0x2C, 0x01}},
  };
  // The action feeds its hash in several updates and the expected value takes all bytes at once,
  // so this also relies on the split making no difference.
  for (const auto& c : cases) EXPECT_EQ(c.action.hash(), Wyhash::hash(c.bytes)) << &c - cases;
}

}  // namespace
}  // namespace nimbrel::input::Binding
