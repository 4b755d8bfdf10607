/*
 * Drives a TabTitleEditor with synthetic Qt mouse and key events over a tabbed frame, then
 * compares the state of the widgets and the order of the recorded delegate calls with what the
 * gesture should give. A double click merely schedules an edit, so tests run settle() before they
 * look for the field or type into it, while beginEditing lays the field at once, still hidden. The
 * fixture holds the queue, the recording delegate and the editor that its tests share. The last
 * test needs none of them: it hands findTitleLabel tables of bare labels.
 */
#include "ui/kit/TabTitleEditor.h"

#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "ui/kit/QtMainQueue.h"
#include "ui/kit/TabStrip.h"
#include "ui/kit/testing/TabbedFrame.h"

namespace {

using vorlix::TabOrdering;
using vorlix::WindowId;
using vorlix::ui::TabButton;
using vorlix::ui::TabStrip;
using vorlix::ui::TabTitleEditor;

// Answers from a table of titles and writes down every call.
struct RecordingDelegate final : vorlix::ui::TabTitleEditorDelegate {
  // Leaves no entry in calls, so the expected lists hold the other four requests and say nothing
  // of how often permission is asked.
  bool canRenameTab(TabTitleEditor&, WindowId) override { return renamable; }
  QString currentTitle(TabTitleEditor&, WindowId window) override {
    calls.push_back(QStringLiteral("current %1").arg(window.value));
    // at() throws for a window without an entry, so an edit of an unexpected window fails the test
    // instead of starting with an empty title.
    return titles.at(window.value);
  }
  void commitTitle(TabTitleEditor&, const QString& title, WindowId window) override {
    // The brackets make spaces at the ends of the title visible. The title goes in last, so a
    // percent marker inside it is not filled by a later arg().
    calls.push_back(QStringLiteral("commit %1 [%2]").arg(window.value).arg(title));
  }
  void requestFallbackRename(TabTitleEditor&, WindowId window) override {
    calls.push_back(QStringLiteral("fallback %1").arg(window.value));
  }
  void didFinishEditing(TabTitleEditor&, WindowId window) override {
    calls.push_back(QStringLiteral("finished %1").arg(window.value));
  }

  // Read anew at each question, so a test can allow the double click and refuse by the time the
  // edit starts.
  bool renamable = true;
  // The tab at index i stands for window i + 1: editing tab(0) gives entries for window 1.
  std::map<std::uint64_t, QString> titles{{1, QStringLiteral("Window 1")},
                                          {2, QStringLiteral("Window 2")},
                                          {3, QStringLiteral("Window 3")}};
  QStringList calls;
};

// The mouse presses and double clicks that reach a widget.
struct PressRecorder final : QObject {
  // Returning false lets the event go on to the watched widget, so recording does not change what
  // the field does with it.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      presses.push_back({event->type(), mouse->button(), mouse->position().toPoint()});
    }
    return false;
  }
  struct Press {
    QEvent::Type type;
    Qt::MouseButton button;
    QPoint position;
  };
  std::vector<Press> presses;
};

// The tabbed frame with another field to click below its strip; the editor
// over it, its delegate recording. The main queue is made before the editor,
// whose debouncer is made on it.
struct TabTitleEditorTest : ::testing::Test, vorlix::ui::testing::TabbedFrame {
  // Runs after the members below are made, so the editor is already watching when the frame is
  // shown. The window has to be active, since a widget in an inactive window does not report focus
  // and the focus checks would fail. The checks are EXPECT because gtest's ASSERT macros return
  // from the function, which a constructor does not allow.
  TabTitleEditorTest() {
    layout->addWidget(elsewhere);
    EXPECT_TRUE(show(QSize(600, 120)));
    frame.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&frame));
  }

  TabButton* tab(std::size_t index) const { return strip->tabButtons().at(index); }

  // What a person's double click sends: a click, then the double click.
  static void doubleClick(QWidget* widget, QPoint position) {
    // For a widget, mouseDClick sends the double click event alone, so the press and release
    // before it and the release after it are sent separately. A watcher of the widget thus sees
    // one press and one double click.
    QTest::mouseClick(widget, Qt::LeftButton, {}, position);
    QTest::mouseDClick(widget, Qt::LeftButton, {}, position);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, position);
  }
  static void doubleClickTitle(TabButton* button) {
    // The events go to the button itself, at the point where its title lies, not to the label.
    doubleClick(button, button->titleLabel()->geometry().center());
  }
  // Runs what the main queue was left to do: the debounced start, then the
  // focusing it posts.
  static void settle() {
    // Work posted while one turn runs may be left for a later one, so a single turn would not be
    // enough to count on.
    for (int turn = 0; turn < 3; ++turn) QCoreApplication::processEvents();
  }
  // Takes the whole path of a user's gesture, through the event filter and the debouncer, where
  // beginEditing would skip both. Null when no edit started, so callers assert on it before
  // typing.
  QLineEdit* editTab(std::size_t index) {
    doubleClickTitle(tab(index));
    settle();
    return editor.inlineTitleEditor();
  }

  vorlix::ui::QtMainQueue queue;
  // Owned by the frame, which is a base of the fixture and so exists before this member is made.
  QLineEdit* elsewhere = new QLineEdit(&frame);
  RecordingDelegate delegate;
  // Declared last, so destroyed first: the delegate, the queue and the frame are still there when
  // its destructor puts a tab back.
  TabTitleEditor editor{frame, delegate};
};

TEST_F(TabTitleEditorTest, ADoubleClickLaysTheEditorOverTheTabWithTheTitleSelected) {
  TabButton* button = tab(1);
  const QLabel* title = button->titleLabel();
  // Measured before the click, because the title is hidden during the edit and the expected values
  // must not depend on what editing does to it.
  const QRect title_geometry = title->geometry();
  const QSize button_size = button->size();
  int presses = 0;
  QObject::connect(button, &QAbstractButton::pressed, [&] { ++presses; });
  doubleClickTitle(button);
  // Started on a later turn.
  EXPECT_EQ(editor.inlineTitleEditor(), nullptr);
  settle();
  QLineEdit* field = editor.inlineTitleEditor();
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->parentWidget(), button);
  // Six pixels stay free on the left and right, and the field is as high as the title and centred
  // vertically. A tab of 200 by 30 with a title 16 high would give QRect(6, 7, 188, 16).
  EXPECT_EQ(field->geometry(), QRect(6, (button_size.height() - title_geometry.height()) / 2, button_size.width() - 12,
                                     title_geometry.height()));
  EXPECT_EQ(field->text(), QStringLiteral("Window 2"));
  EXPECT_EQ(field->selectedText(), QStringLiteral("Window 2"));
  EXPECT_TRUE(field->isVisible());
  EXPECT_TRUE(field->hasFocus());
  EXPECT_FALSE(field->hasFrame());
  EXPECT_EQ(field->font(), title->font());
  // Just the horizontal part is compared; the vertical flags of the field and the label may
  // differ.
  EXPECT_EQ(field->alignment() & Qt::AlignHorizontal_Mask, title->alignment() & Qt::AlignHorizontal_Mask);
  EXPECT_EQ(field->palette().color(QPalette::Text), title->palette().color(title->foregroundRole()));
  // isHidden() tells whether the widget itself was hidden, whereas isVisible() would also be false
  // because of a hidden parent.
  EXPECT_TRUE(title->isHidden());
  EXPECT_TRUE(button->closeButton()->isHidden());
  // The tab keeps its size with its contents hidden.
  EXPECT_EQ(button->size(), button_size);
  // The click reached the tab; the double click did not.
  EXPECT_EQ(presses, 1);
  EXPECT_EQ(delegate.calls, QStringList{QStringLiteral("current 2")});
}

// beginEditing does not wait for the debouncer: the field exists when it returns. Showing it and
// selecting the title are left to the queue, so a caller that types straight away would type into
// a hidden field with nothing selected.
TEST_F(TabTitleEditorTest, TheFieldShowsAndTakesFocusOnlyOnTheNextTurn) {
  ASSERT_TRUE(editor.beginEditing(WindowId{3}));
  QLineEdit* field = editor.inlineTitleEditor();
  ASSERT_NE(field, nullptr);
  EXPECT_FALSE(field->isVisible());
  EXPECT_FALSE(field->hasSelectedText());
  settle();
  EXPECT_TRUE(field->isVisible());
  EXPECT_EQ(field->selectedText(), QStringLiteral("Window 3"));
}

TEST_F(TabTitleEditorTest, ReturnStoresTheTextAsTyped) {
  QLineEdit* field = editTab(0);
  ASSERT_NE(field, nullptr);
  // The whole title is selected, so the typing replaces it. The spaces at both ends have to reach
  // commitTitle untouched, although findTitleLabel trims when it compares titles.
  QTest::keyClicks(field, QStringLiteral("  Build logs "));
  QTest::keyClick(field, Qt::Key_Return);
  EXPECT_EQ(editor.inlineTitleEditor(), nullptr);
  EXPECT_EQ(delegate.calls,
            (QStringList{QStringLiteral("current 1"), QStringLiteral("commit 1 [  Build logs ]"), QStringLiteral("finished 1")}));
  EXPECT_FALSE(tab(0)->titleLabel()->isHidden());
  // The guard is set after the edit has ended, which works because the field is deleted later, not
  // inside its own key handler. Sending the deferred deletes explicitly then makes the guard null.
  const QPointer<QLineEdit> gone = field;
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(gone, nullptr);
}

TEST_F(TabTitleEditorTest, EscapeRestoresTheOldTitleAndEveryLabelsVisibility) {
  TabButton* button = tab(1);
  auto* shown = new QLabel(QStringLiteral("shown"), button);
  auto* hidden = new QLabel(QStringLiteral("hidden"), button);
  button->layout()->addWidget(shown);
  button->layout()->addWidget(hidden);
  // Hidden before the edit, so restoring has to follow each label's saved state; showing all
  // labels afterwards would fail the check at the end.
  hidden->hide();
  button->setText(QStringLiteral("saved title"));
  const QSize minimum = button->minimumSize();
  const QSize maximum = button->maximumSize();
  // Lets the layout place the two added labels before the double click aims at the title.
  settle();
  QLineEdit* field = editTab(1);
  ASSERT_NE(field, nullptr);
  EXPECT_TRUE(shown->isHidden());
  EXPECT_TRUE(button->text().isEmpty());
  QTest::keyClicks(field, QStringLiteral("never stored"));
  QTest::keyClick(field, Qt::Key_Escape);
  EXPECT_EQ(editor.inlineTitleEditor(), nullptr);
  // No commit entry between the two: Escape ends the edit without storing, but the delegate still
  // hears that it finished.
  EXPECT_EQ(delegate.calls, (QStringList{QStringLiteral("current 2"), QStringLiteral("finished 2")}));
  EXPECT_FALSE(button->titleLabel()->isHidden());
  EXPECT_FALSE(button->closeButton()->isHidden());
  EXPECT_FALSE(shown->isHidden());
  EXPECT_TRUE(hidden->isHidden());
  EXPECT_EQ(button->text(), QStringLiteral("saved title"));
  EXPECT_EQ(button->minimumSize(), minimum);
  EXPECT_EQ(button->maximumSize(), maximum);
}

TEST_F(TabTitleEditorTest, AClickElsewhereStoresTheText) {
  QLineEdit* field = editTab(2);
  ASSERT_NE(field, nullptr);
  QTest::keyClicks(field, QStringLiteral("Deploy"));
  // No settle() follows: the edit has ended and the delegate has been told by the time the click
  // returns. The press is not swallowed either, since the other field gets the focus.
  QTest::mouseClick(elsewhere, Qt::LeftButton);
  EXPECT_TRUE(elsewhere->hasFocus());
  EXPECT_EQ(editor.inlineTitleEditor(), nullptr);
  EXPECT_EQ(delegate.calls,
            (QStringList{QStringLiteral("current 3"), QStringLiteral("commit 3 [Deploy]"), QStringLiteral("finished 3")}));
}

TEST_F(TabTitleEditorTest, ADoubleClickOnAnotherTabCommitsTheFirstEditBeforeTheSecondStarts) {
  QLineEdit* first = editTab(0);
  ASSERT_NE(first, nullptr);
  QTest::keyClicks(first, QStringLiteral("first"));
  QLineEdit* second = editTab(2);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  EXPECT_EQ(second->parentWidget(), tab(2));
  EXPECT_EQ(second->selectedText(), QStringLiteral("Window 3"));
  // One commit and one finish for the first tab, though both the press elsewhere and the lost
  // focus could end it; the title of the third window is asked for after that.
  EXPECT_EQ(delegate.calls, (QStringList{QStringLiteral("current 1"), QStringLiteral("commit 1 [first]"),
                                         QStringLiteral("finished 1"), QStringLiteral("current 3")}));
  EXPECT_FALSE(tab(0)->titleLabel()->isHidden());
}

TEST_F(TabTitleEditorTest, BeginningAnEditCommitsTheRunningOneFirstWhereverTheFocusIs) {
  QLineEdit* first = editTab(0);
  ASSERT_NE(first, nullptr);
  QTest::keyClicks(first, QStringLiteral("kept"));
  // Nothing is clicked from here on, so the focus still lies in the first field and the commit has
  // to come from beginEditing itself.
  ASSERT_TRUE(first->hasFocus());
  ASSERT_TRUE(editor.beginEditing(WindowId{2}));
  EXPECT_EQ(delegate.calls, (QStringList{QStringLiteral("current 1"), QStringLiteral("commit 1 [kept]"),
                                         QStringLiteral("finished 1"), QStringLiteral("current 2")}));
  EXPECT_EQ(editor.inlineTitleEditor()->parentWidget(), tab(1));
  EXPECT_FALSE(tab(0)->titleLabel()->isHidden());
}

TEST_F(TabTitleEditorTest, AnEditorDestroyedWhileEditingPutsTheTabBackAndAsksNothing) {
  // A second editor on the same frame, so that it can be destroyed in mid-edit. The fixture's own
  // stays idle, as no double click is sent.
  auto own = std::make_unique<TabTitleEditor>(frame, delegate);
  ASSERT_TRUE(own->beginEditing(WindowId{1}));
  const QPointer<QLineEdit> field = own->inlineTitleEditor();
  ASSERT_TRUE(tab(0)->titleLabel()->isHidden());
  own.reset();
  EXPECT_FALSE(tab(0)->titleLabel()->isHidden());
  EXPECT_FALSE(tab(0)->closeButton()->isHidden());
  EXPECT_EQ(delegate.calls, QStringList{QStringLiteral("current 1")});
  // The field is a child of the tab, which lives on, so it would stay there if the editor did not
  // delete it; a deferred delete is delivered here.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(field, nullptr);
}

TEST_F(TabTitleEditorTest, PressesInsideTheEditorReachItAndStartNothing) {
  // Two words, so that the word chosen by a double click differs from the whole title that is
  // selected when editing starts.
  delegate.titles[2] = QStringLiteral("alpha beta");
  QLineEdit* field = editTab(1);
  ASSERT_NE(field, nullptr);
  PressRecorder recorder;
  field->installEventFilter(&recorder);
  int tab_presses = 0;
  QObject::connect(tab(1), &QAbstractButton::pressed, [&] { ++tab_presses; });
  // Within the first word.
  field->setCursorPosition(2);
  // The caret's rectangle, in the field's coordinates, gives a point inside "alpha" whatever the
  // font's widths are.
  const QPoint inside = field->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
  doubleClick(field, inside);
  QTest::mouseClick(field, Qt::RightButton, {}, inside);
  settle();
  // The press of the click, the double click and the right press; releases are not recorded. A
  // press handed on twice would raise the count.
  ASSERT_EQ(recorder.presses.size(), 3U);
  EXPECT_EQ(recorder.presses[0].type, QEvent::MouseButtonPress);
  EXPECT_EQ(recorder.presses[1].type, QEvent::MouseButtonDblClick);
  EXPECT_EQ(recorder.presses[2].button, Qt::RightButton);
  // Presses handed to the field must arrive in its own coordinates, or the wrong word would be
  // chosen.
  for (const PressRecorder::Press& press : recorder.presses) EXPECT_EQ(press.position, inside);
  EXPECT_EQ(tab_presses, 0);
  EXPECT_EQ(editor.inlineTitleEditor(), field);
  EXPECT_EQ(delegate.calls, QStringList{QStringLiteral("current 2")});
  // The field's own double click chose the word.
  EXPECT_EQ(field->selectedText(), QStringLiteral("alpha"));
}

TEST_F(TabTitleEditorTest, ATabWithoutItsTitleGetsTheEditorOverItsWidestCentredLabel) {
  TabButton* button = tab(1);
  auto* wide = new QLabel(QStringLiteral("a wide label that is not centred"), button);
  auto* centred = new QLabel(QStringLiteral("centred"), button);
  centred->setAlignment(Qt::AlignCenter);
  QFont large = centred->font();
  large.setPointSize(18);
  // The larger font makes this label higher than the title, so the height of the field shows which
  // label it was modelled on.
  centred->setFont(large);
  button->layout()->addWidget(wide);
  button->layout()->addWidget(centred);
  settle();
  // Without these two conditions the test would prove little: the other label must be the wider
  // one, so that centring decides, and the heights must differ.
  ASSERT_GT(wide->width(), centred->width());
  ASSERT_GT(centred->height(), button->titleLabel()->height());
  // Changed after the labels exist, so none of them carries the title and the choice falls to the
  // widest centred label.
  delegate.titles[2] = QStringLiteral("Renamed elsewhere");
  QLineEdit* field = editTab(1);
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->text(), QStringLiteral("Renamed elsewhere"));
  EXPECT_EQ(field->height(), centred->height());
  EXPECT_EQ(field->y(), (button->height() - centred->height()) / 2);
  EXPECT_EQ(field->font(), large);
  EXPECT_EQ(field->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
}

TEST_F(TabTitleEditorTest, TheFallbackRenameIsAskedWhenEditingCannotStart) {
  struct Case {
    const char* what;
    // Run after the double click was accepted but before the scheduled edit starts, the gap in
    // which a tab can vanish or permission can change.
    std::function<void(TabTitleEditorTest&)> betweenClickAndStart;
  };
  const Case cases[] = {
      {"the tab closed", [](TabTitleEditorTest& test) {
         test.group.remove(WindowId{3});
         test.strip->showTabs(test.group, [](WindowId window) { return QString::number(window.value); });
       }},
      {"renaming refused", [](TabTitleEditorTest& test) { test.delegate.renamable = false; }},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    delegate.calls.clear();
    delegate.renamable = true;
    // The first case took window 3 out of the group, so it is put back behind window 2 for the
    // next.
    if (!group.index(WindowId{3})) group.add(WindowId{3}, TabOrdering::above, WindowId{2});
    showGroup();
    settle();
    doubleClickTitle(tab(2));
    test.betweenClickAndStart(*this);
    settle();
    EXPECT_EQ(editor.inlineTitleEditor(), nullptr);
    // Neither a current nor a finished entry: the edit never began, so the title was not read and
    // there was no focus to put back.
    EXPECT_EQ(delegate.calls, QStringList{QStringLiteral("fallback 3")});
  }
}

TEST_F(TabTitleEditorTest, ATabThatMayNotBeRenamedKeepsItsDoubleClick) {
  delegate.renamable = false;
  int presses = 0;
  QObject::connect(tab(0), &QAbstractButton::pressed, [&] { ++presses; });
  doubleClickTitle(tab(0));
  settle();
  EXPECT_EQ(editor.inlineTitleEditor(), nullptr);
  // The click and the double click both press the button, against one press in the test where the
  // double click starts an edit.
  EXPECT_EQ(presses, 2);
  // Refusal at the click asks for no fallback either, unlike refusal when the scheduled edit is
  // about to start.
  EXPECT_TRUE(delegate.calls.isEmpty());
}

// The label a tab's title is shown in, among the button's labels.
TEST(FindTitleLabel, PrefersTheTitleThenCentredThenWideLabels) {
  struct LabelShape {
    const char* text;
    int width;
    bool hidden;
    bool centred;
  };
  struct Case {
    const char* what;
    std::vector<LabelShape> labels;
    const char* title;
    int expected;  // index into labels, -1 for none
  };
  const Case cases[] = {
      {"the visible label with the title, trimmed", {{"Logs", 90, true, true}, {" Logs\n", 40, false, false}}, " Logs ", 1},
      {"a hidden one when no visible label has it", {{"Other", 90, false, true}, {"Logs", 40, true, false}}, "Logs", 1},
      {"else the widest centred of the visible labels with text",
       {{"left", 200, false, false}, {"centred", 80, false, true}, {"wider", 120, false, true}, {"gone", 300, true, true}},
       "Logs", 2},
      {"equally wide centred labels: the earlier",
       {{"one", 80, false, true}, {"two", 80, false, true}}, "", 0},
      {"without a centred one the widest with text",
       {{"narrow", 50, false, false}, {"   ", 300, false, true}, {"wide", 120, false, false}}, "", 2},
      {"without visible text the widest of all",
       {{"", 50, false, true}, {"hidden", 90, true, false}, {"  ", 70, false, false}}, "Logs", 1},
      {"no labels", {}, "Logs", -1},
  };
  // In the third case the 300 wide label is hidden and the 200 wide one not centred, so 120 beats
  // 80 and index 2 wins. In the sixth no visible label has text, so the hidden one wins with 90
  // against 50 and 70.
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    // Owns the labels of one case and is not shown, so isVisible() is false for all of them. What
    // the table calls hidden is therefore the label's own flag, set by setHidden.
    QWidget button;
    std::vector<QLabel*> labels;
    for (const LabelShape& shape : test.labels) {
      auto* label = new QLabel(QString::fromUtf8(shape.text), &button);
      // No layout is involved, so the width given here is the one compared.
      label->resize(shape.width, 20);
      label->setHidden(shape.hidden);
      if (shape.centred) label->setAlignment(Qt::AlignCenter);
      labels.push_back(label);
    }
    QLabel* found = vorlix::ui::findTitleLabel(labels, QString::fromUtf8(test.title));
    EXPECT_EQ(found, test.expected < 0 ? nullptr : labels.at(static_cast<std::size_t>(test.expected)));
  }
}

}  // namespace
