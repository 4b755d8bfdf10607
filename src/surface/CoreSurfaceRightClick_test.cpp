/*
 * Presses the right and middle buttons on a surface set up with each click action, then checks
 * whether the press was consumed, what is selected, and what was written to or asked of the
 * clipboards. The right-click table covers each action; separate tests cover a link under the
 * pointer and a program that has asked for mouse reports. The middle-click table checks which
 * clipboard a paste reads from.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "surface/TestButtons.h"
#include "surface/TestWrites.h"

namespace nimbrel::surface {
namespace {

using input::MouseButton;
using testing::Buttons;

using Writes = std::vector<std::pair<Clipboard, std::string>>;
using Reads = std::vector<Clipboard>;

TEST(RightClick, RunsTheConfiguredAction) {
  // In "foo bar baz qux" column 1 lies in "foo", 5 in "bar", and 17 past the last character at 14,
  // where there is no word to select. The context-menu press on "bar" also writes it to the
  // clipboard, because the new selection goes through CoreSurface::setSelection; a press inside
  // "foo" returns before that and writes nothing.
  const struct {
    const char* action;
    bool selected;  // "foo" before the press
    std::uint16_t x;
    bool consumed;
    std::optional<std::string> selected_after;
    Writes writes;
    Reads reads;
  } cases[] = {
      {"ignore", true, 5, true, "foo", {}, {}},
      {"paste", true, 5, true, std::nullopt, {}, {Clipboard::standard}},
      {"copy", true, 5, true, std::nullopt, {{Clipboard::standard, "foo"}}, {}},
      {"copy", false, 5, true, std::nullopt, {}, {}},
      {"copy-or-paste", true, 5, true, std::nullopt, {{Clipboard::standard, "foo"}}, {}},
      {"copy-or-paste", false, 5, true, std::nullopt, {}, {Clipboard::standard}},
      {"context-menu", true, 1, false, "foo", {}, {}},
      {"context-menu", true, 5, false, "bar", {{Clipboard::standard, "bar"}}, {}},
      {"context-menu", false, 17, false, std::nullopt, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.action) + (c.selected ? " with a selection at " : " at ") + std::to_string(c.x));
    const std::string action = std::string("--right-click-action=") + c.action;
    Buttons b({action});
    b.s.feed("foo bar baz qux");
    if (c.selected) b.select(0, 0, 2, 0);
    b.pointAt(c.x, 0);
    EXPECT_EQ(b.press(MouseButton::right), c.consumed);
    // The release is not consumed for any action, even where the press was.
    EXPECT_FALSE(b.release(MouseButton::right));
    EXPECT_EQ(b.selectedText(), c.selected_after);
    EXPECT_EQ(b.plainWrites(), c.writes);
    EXPECT_EQ(b.clipboardReads(), c.reads);
  }
}

TEST(RightClick, AContextMenuSelectsTheLinkUnderThePointer) {
  Buttons b({"--right-click-action=context-menu"});
  b.s.feed("see https://example.com/a.b now");
  b.s.surface->mouse.mods = input::Mods{input::Mods::super};
  // Column 12 is the "e" that opens "example.com", inside the link. The whole link is expected, so
  // the link has to win over the word lookup.
  b.pointAt(12, 0);
  EXPECT_FALSE(b.press(MouseButton::right, input::Mods{input::Mods::super}));
  EXPECT_EQ(b.selectedText(), "https://example.com/a.b");
}

TEST(RightClick, AReportingProgramHearsOfItInstead) {
  Buttons b({"--right-click-action=paste"});
  // Mode 1000 asks for button reports and 1006 for their SGR form.
  b.s.feed("\x1b[?1000h\x1b[?1006h");
  b.pointAt(1, 0);
  EXPECT_TRUE(b.press(MouseButton::right));
  // Button code 2 is the right button, and cell (1, 0) is sent counting from one as column 2, row
  // 1. The configured paste must not run as well.
  EXPECT_EQ(testing::drainWrites(b.s.surface->io_mailbox), "\x1b[<2;2;1M");
  EXPECT_TRUE(b.clipboardReads().empty());
}

// The paste reads the selection clipboard if there is one, even with copy-on-select off. It reads
// the standard one when the platform has no selection clipboard or copy-on-select is set to
// "clipboard".
TEST(MiddleClick, PastesTheClipboardCopyOnSelectFills) {
  const struct {
    const char* middle;
    const char* copy_on_select;
    bool selection_clipboard;
    Reads reads;
  } cases[] = {
      {"ignore", "true", true, {}},
      {"primary-paste", "true", true, {Clipboard::selection}},
      {"primary-paste", "false", true, {Clipboard::selection}},
      {"primary-paste", "true", false, {Clipboard::standard}},
      {"primary-paste", "clipboard", true, {Clipboard::standard}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.middle) + ", copy-on-select " + c.copy_on_select +
                 (c.selection_clipboard ? ", a selection clipboard" : ""));
    const std::string middle = std::string("--middle-click-action=") + c.middle;
    const std::string copy = std::string("--copy-on-select=") + c.copy_on_select;
    Buttons b({middle, copy}, c.selection_clipboard);
    b.pointAt(1, 0);
    // Unlike a right-click paste, a middle press that pastes is still not reported as consumed.
    EXPECT_FALSE(b.press(MouseButton::middle));
    EXPECT_FALSE(b.release(MouseButton::middle));
    EXPECT_EQ(b.clipboardReads(), c.reads);
  }
}

}  // namespace
}  // namespace nimbrel::surface
