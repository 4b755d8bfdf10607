/*
 * Drives the filter field through real windows, with simulated keys and posted focus requests.
 * OneField gives a test a single focused field beside a button; Frames builds two frames with
 * three pages to show which of several fields answers a request. Both fixtures wait until their
 * window is active, since a widget has the keyboard focus only in an active window.
 */
#include "ui/terminal/sidebar/SidebarFilterBar.h"

#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QPushButton>
#include <memory>
#include <string>

#include "ui/terminal/windows/TabPage.h"
#include "ui/terminal/windows/WindowFrame.h"

namespace vorlix::ui {
namespace {

// An upper limit for each wait, not a delay: the waits return as soon as their condition holds.
constexpr int filter_wait_ms = 10000;

// A window with a filter field and a button to hold the focus elsewhere.
struct OneField {
  OneField() {
    auto* const layout = new QVBoxLayout(&window);
    layout->addWidget(field = new SidebarFilterBar(text, QStringLiteral("Search notes"), SidebarFilterSurface::notes));
    layout->addWidget(other = new QPushButton(QStringLiteral("other")));
    window.show();
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window, filter_wait_ms));
    field->setFocus();
    EXPECT_TRUE(QTest::qWaitFor([this] { return field->hasFocus(); }, filter_wait_ms));
  }

  // Declared before the window, so it is destroyed after it; the field, a child of the window,
  // refers to this text for its whole life.
  Published<std::string> text{std::string()};
  QWidget window;
  SidebarFilterBar* field = nullptr;
  QPushButton* other = nullptr;
};

TEST(SidebarFilterBar, EveryKeystrokeReachesTheOwnerBeforeReturn) {
  OneField one;
  std::vector<std::string> seen;
  // Records each change the owner announces, so a key that set the text twice would show up as an
  // extra entry.
  const Connection watch = one.text.changed.connect([&](const std::string& now) { seen.push_back(now); });
  QTest::keyClick(one.field, Qt::Key_A);
  // Read straight after the key with no wait between, so the owner must have been told within the
  // event itself.
  EXPECT_EQ(one.text.get(), "a");
  QTest::keyClicks(one.field, QStringLiteral("bc"));
  EXPECT_EQ(seen, (std::vector<std::string>{"a", "ab", "abc"}));
  QTest::keyClick(one.field, Qt::Key_Return);
  EXPECT_EQ(one.text.get(), "abc");
  EXPECT_TRUE(one.field->hasFocus());
}

TEST(SidebarFilterBar, EscapeEmptiesTheOwnersTextAndLeavesNothingFocused) {
  for (const char* const typed : {"notes", ""}) {
    SCOPED_TRACE(typed);
    // Made anew for each round, as Escape drops the focus that the constructor waited for.
    OneField one;
    QTest::keyClicks(one.field, QString::fromUtf8(typed));
    QTest::keyClick(one.field, Qt::Key_Escape);
    EXPECT_EQ(one.text.get(), "");
    EXPECT_EQ(one.field->text(), QString());
    EXPECT_EQ(QApplication::focusWidget(), nullptr);
  }
}

TEST(SidebarFilterBar, TheOwnersTextShowsWithoutMovingTheCaretWhenUnchanged) {
  OneField one;
  QTest::keyClicks(one.field, QStringLiteral("hello"));
  one.field->setCursorPosition(2);
  // The same text again must not reach setText, which would move the caret from 2 to the end at 5.
  one.text.set("hello");
  EXPECT_EQ(one.field->cursorPosition(), 2);
  // Three characters from index 1 of "hello" are "ell"; setText would drop this selection.
  one.field->setSelection(1, 3);
  one.text.set("hello");
  EXPECT_EQ(one.field->selectedText(), QStringLiteral("ell"));
  one.text.set("");
  EXPECT_EQ(one.field->text(), QString());
  one.text.set("from the owner");
  EXPECT_EQ(one.field->text(), QStringLiteral("from the owner"));
}

// Two frames, the first of two pages; every page has a notes and a prompts
// field.
struct Frames {
  struct Fields {
    SidebarFilterBar* notes;
    SidebarFilterBar* prompts;
  };

  Frames() {
    // The order fixes the indices used later: fields[0] belongs to the front page, fields[1] to
    // the one behind it and fields[2] to the other frame.
    for (TabPage* const page : {front, behind, elsewhere}) {
      // Over the page's own content.
      Fields made{
          new SidebarFilterBar(notesText, QStringLiteral("Search notes"), SidebarFilterSurface::notes, page),
          new SidebarFilterBar(promptsText, QStringLiteral("Filter prompts"), SidebarFilterSurface::prompts, page)};
      // Moved down so that it does not lie over the notes field at the page's top.
      made.prompts->move(0, 40);
      fields.push_back(made);
    }
    frame->addPage(*behind, TabOrdering::above, *front);
    // Shown first, so that the frame under test is the one activated last.
    other->show();
    frame->show();
    frame->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(frame, filter_wait_ms));
  }
  ~Frames() {
    // Runs before the members are destroyed, so the frames and whatever waits for deferred
    // deletion go while the two texts still exist.
    for (WindowFrame* open : WindowFrame::all()) delete open;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // The fields their windows would give the keyboard to, active or not.
  std::vector<const SidebarFilterBar*> focused() const {
    std::vector<const SidebarFilterBar*> with;
    for (const Fields& page : fields) {
      for (const SidebarFilterBar* field : {page.notes, page.prompts}) {
        if (field->window()->focusWidget() == field) with.push_back(field);
      }
    }
    return with;
  }

  Published<std::string> notesText{std::string()};
  Published<std::string> promptsText{std::string()};
  TabPage* front = new TabPage;
  TabPage* behind = new TabPage;
  TabPage* elsewhere = new TabPage;
  // The frames are built from the pages, so they must be declared after them.
  QPointer<WindowFrame> frame = new WindowFrame(*front);
  QPointer<WindowFrame> other = new WindowFrame(*elsewhere);
  std::vector<Fields> fields;
};

TEST(SidebarFilterBar, AFocusRequestReachesOnlyTheNamedFieldOfTheFrontPage) {
  Frames frames;
  ASSERT_EQ(frames.frame->selectedPage(), frames.front);
  // Starts with no field focused in either window, so that any focus found later comes from a
  // request.
  for (const Frames::Fields& page : frames.fields) {
    page.notes->clearFocus();
    page.prompts->clearFocus();
  }
  ASSERT_EQ(frames.focused(), std::vector<const SidebarFilterBar*>());
  SidebarFilterBar::requestFocus(SidebarFilterSurface::notes);
  EXPECT_TRUE(QTest::qWaitFor([&] { return frames.fields[0].notes->hasFocus(); }, filter_wait_ms));
  // Compares the whole list, so a notes field on the page behind or in the other frame that also
  // answered would fail the test.
  EXPECT_EQ(frames.focused(), (std::vector<const SidebarFilterBar*>{frames.fields[0].notes}));

  SidebarFilterBar::requestFocus(SidebarFilterSurface::prompts);
  EXPECT_TRUE(QTest::qWaitFor([&] { return frames.fields[0].prompts->hasFocus(); }, filter_wait_ms));
  EXPECT_EQ(frames.focused(), (std::vector<const SidebarFilterBar*>{frames.fields[0].prompts}));
}

TEST(SidebarFilterBar, MalformedRequestsAndRequestsAfterTheFieldWentDoNothing) {
  OneField one;
  one.other->setFocus();
  ASSERT_TRUE(QTest::qWaitFor([&] { return one.other->hasFocus(); }, filter_wait_ms));
  // In turn: no entry at all, a name in the wrong case, a number in place of a string, and a valid
  // name under the wrong key.
  const UserInfo malformed[] = {
      {}, {{"surface", std::string("Notes")}}, {{"surface", 3}}, {{"other", std::string("notes")}}};
  for (const UserInfo& info : malformed) {
    NotificationCenter::shared().post(sidebarFilterFocusRequest, nullptr, info);
    // Lets pending events run, so that a focus change would have happened before the check.
    QCoreApplication::processEvents();
    EXPECT_TRUE(one.other->hasFocus());
  }
  one.field->hide();
  SidebarFilterBar::requestFocus(SidebarFilterSurface::notes);
  QCoreApplication::processEvents();
  EXPECT_TRUE(one.other->hasFocus());
  // The field gave up its subscription when it was hidden; posting again after the delete checks
  // that nothing still calls into it.
  delete one.field;
  SidebarFilterBar::requestFocus(SidebarFilterSurface::notes);
  EXPECT_TRUE(one.other->hasFocus());
}

}  // namespace
}  // namespace vorlix::ui
