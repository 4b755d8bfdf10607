/*
 * Drives preeditCallback on a small surface and checks the three things it leaves behind: the
 * stored cells, the dirty mark on the cursor's row and the wakeup sent to the renderer. The wakeup
 * and the dirty mark outlast a call, so a test that makes two calls takes or clears them in
 * between. The last test checks what typing does to a selection under both settings.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <vector>

#include "surface/TestSurface.h"

namespace nimbrel::surface {
namespace {

using renderer::PreeditCodepoint;

struct Entry {
  char32_t codepoint;
  bool wide;
  friend bool operator==(const Entry&, const Entry&) = default;
};

class Preedit : public ::testing::Test {
 protected:
  // preeditCallback notifies only when a wakeup is set, so the fixture supplies one for woken() to
  // read.
  void SetUp() override { s.surface->renderer_wakeup = *platform::Async::init(); }

  std::optional<std::vector<Entry>> preedit() const {
    if (!s.surface->render_state.preedit) return std::nullopt;
    std::vector<Entry> entries;
    for (const PreeditCodepoint& entry : *s.surface->render_state.preedit) entries.push_back({entry.codepoint, entry.wide});
    return entries;
  }
  // Whether the renderer was woken since last asked.
  bool woken() const {
    // Reading takes the pending count, so wakeups are not seen twice. With none pending the read
    // has to fail rather than block, or the tests expecting false would hang.
    std::uint64_t count = 0;
    return ::read(s.surface->renderer_wakeup->fd(), &count, sizeof count) == sizeof count && count > 0;
  }
  bool cursorRowDirty() const { return s.surface->terminal.screen().cursor.page_row->dirty(); }
  void clearCursorRowDirty() { s.surface->terminal.screen().cursor.page_row->setDirty(false); }

  TestSurface s{20, 4};
};

TEST_F(Preedit, EachCodePointTakesItsWidth) {
  ASSERT_TRUE(s.surface->preeditCallback("a\u4E2D\u6587"));
  EXPECT_EQ(preedit(), (std::vector<Entry>{{U'a', false}, {U'\u4E2D', true}, {U'\u6587', true}}));
  EXPECT_TRUE(woken());
}

TEST_F(Preedit, ZeroWidthCodePointsAreLeftOut) {
  ASSERT_TRUE(s.surface->preeditCallback("e\u0301"));
  EXPECT_EQ(preedit(), (std::vector<Entry>{{U'e', false}}));
}

TEST_F(Preedit, OnlyCombiningMarksLeaveNoPreeditButClearTheOldOne) {
  ASSERT_TRUE(s.surface->preeditCallback("ab"));
  clearCursorRowDirty();
  // Both marks have width 0, so no cells are built and the pre-edit stays reset from the start of
  // the call.
  ASSERT_TRUE(s.surface->preeditCallback("\u0301\u0300"));
  EXPECT_EQ(preedit(), std::nullopt);
  EXPECT_TRUE(cursorRowDirty());
}

TEST_F(Preedit, InvalidUtf8LeavesItCleared) {
  ASSERT_TRUE(s.surface->preeditCallback("ab"));
  // Takes the first call's wakeup, so the check at the end sees only what the failing call did.
  ASSERT_TRUE(woken());
  // The byte 0xff never occurs in UTF-8. The whole text is refused, not cut down to its valid "a".
  const Result<void> set = s.surface->preeditCallback("a\xff");
  ASSERT_FALSE(set);
  EXPECT_EQ(set.error(), Error::InvalidUtf8);
  EXPECT_EQ(preedit(), std::nullopt);
  EXPECT_FALSE(woken());
}

TEST_F(Preedit, AnEmptyPreeditClearsTheOldOneAndRedraws) {
  ASSERT_TRUE(s.surface->preeditCallback("ab"));
  ASSERT_TRUE(woken());
  clearCursorRowDirty();
  ASSERT_TRUE(s.surface->preeditCallback(""));
  EXPECT_EQ(preedit(), std::nullopt);
  EXPECT_TRUE(cursorRowDirty());
  EXPECT_TRUE(woken());
}

TEST_F(Preedit, NothingToClearStillRedrawsAndKeepsTheSelection) {
  // With no pre-edit and empty text the callback skips the step that clears the selection, though
  // selection_clear_on_typing may be on.
  ASSERT_TRUE(s.surface->setSelection(terminal::Selection::untracked(s.at(0, 0), s.at(4, 0), false)));
  clearCursorRowDirty();
  ASSERT_TRUE(s.surface->preeditCallback(""));
  EXPECT_TRUE(s.screen().selection());
  EXPECT_TRUE(cursorRowDirty());
  EXPECT_TRUE(woken());
}

TEST(PreeditSelection, TypingClearsTheSelectionUnlessConfiguredNotTo) {
  for (const bool clear : {true, false}) {
    TestSurface s(20, 4, {clear ? "--selection-clear-on-typing=true" : "--selection-clear-on-typing=false"});
    ASSERT_TRUE(s.surface->setSelection(terminal::Selection::untracked(s.at(0, 0), s.at(4, 0), false)));
    ASSERT_TRUE(s.surface->preeditCallback("a"));
    EXPECT_EQ(bool(s.screen().selection()), !clear);
  }
}

}  // namespace
}  // namespace nimbrel::surface
