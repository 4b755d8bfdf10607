/*
 * Drives the queue panel widget against a view model and a command queue through clicks, typed
 * keys, synthetic drags and the clipboard, then checks both what the widgets show and what the
 * queue holds. Tests usually make a window controller, then a model for it, then a panel over that
 * model. Changes set on the model itself are checked in the panel at once, while changes to the
 * queue or the focused pane are followed by `settle()` before the widgets are read. The last test
 * reaches the panel through the sidebar registry instead.
 */
#include "ui/terminal/queue/TerminalQueueSidebarView.h"

#include <gtest/gtest.h>

#include <QtCore/QMimeData>
#include <QtCore/QUrl>
#include <QtGui/QClipboard>
#include <QtGui/QDragEnterEvent>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtTest/QTest>
#include <memory>
#include <string>
#include <vector>

#include "terminal/testing/QueuePanelFixture.h"
#include "ui/kit/KitColors.h"
#include "ui/terminal/queue/QueueComposerField.h"
#include "ui/terminal/queue/QueuePastedImages.h"
#include "ui/terminal/queue/QueueRowList.h"
#include "ui/terminal/sidebar/RightSidebarViewRegistry.h"

namespace vorlix::ui {
namespace {

using Notice = QueueSidebarViewModel::AbortNotice;

// Adds to the shared fixture what the panel tests need: building a panel, reading its labels and
// chips, and sending it drags.
class QueuePanelView : public vorlix::testing::QueuePanelFixture {
 protected:
  // The view is built from a reference to the model, so callers keep their `shared_ptr` for as
  // long as the panel. Declaring the model before the panel does that, since locals are destroyed
  // in reverse order.
  std::unique_ptr<TerminalQueueSidebarView> panelOf(const std::shared_ptr<QueueSidebarViewModel>& model) {
    auto view = std::make_unique<TerminalQueueSidebarView>(*model);
    view->resize(360, 600);
    return view;
  }
  // The cast is unchecked, so the widget passed in must really be a QLabel.
  static std::string text(const QWidget& label) { return static_cast<const QLabel&>(label).text().toStdString(); }
  static std::vector<std::string> chipNames(const TerminalQueueSidebarView& view) {
    std::vector<std::string> names;
    for (const auto* chip : view.chips()) names.push_back(chip->attachment().displayName);
    return names;
  }
  // Sends a drag of `data` through enter, move and drop at `at` of `target`.
  static bool drop(QWidget& target, const QMimeData& data, QPoint at, bool release = true) {
    // The enter has to come first: Qt sends later moves and drops to the widget that accepted the
    // enter. `sendEvent` is synchronous, so the handlers have run by the time each call returns.
    QDragEnterEvent enter(at, Qt::MoveAction | Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&target, &enter);
    QDragMoveEvent move(at, Qt::MoveAction | Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&target, &move);
    // Without a release the drag is left hovering, which lets a test look at the insertion marks
    // or the drop frame. The result then tells whether the move was accepted, not a drop.
    if (!release) return move.isAccepted();
    QDropEvent dropped(at, Qt::MoveAction | Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&target, &dropped);
    return dropped.isAccepted();
  }
  // `geometry()` is in the parent's coordinates, so the point fits an event sent to the widget's
  // parent, as when a row's centre is used for a drag over the list.
  static QPoint centreOf(const QWidget& widget) { return widget.geometry().center(); }
};

TEST_F(QueuePanelView, TheQueueButtonNeedsAFocusedPaneAndTextOrAFile) {
  const Controller controller = window();
  const auto model = this->model(view(controller));
  const auto panel = panelOf(model);
  const QColor accent = semanticColor(SemanticColor::accent, panel->palette());
  const QColor grey = semanticColor(SemanticColor::secondaryLabel, panel->palette());
  // Whitespace alone does not count as a command, so the button stays grey. The same draft is
  // still in place when the file is added below, which shows that the attachment by itself enables
  // the button.
  model->draftCommand.set(" \n ");
  EXPECT_FALSE(panel->queueButton().isEnabled());
  EXPECT_EQ(panel->queueButtonColour(), grey);
  model->addAttachments({"file:///tmp/a.txt"});
  EXPECT_TRUE(panel->queueButton().isEnabled());
  EXPECT_EQ(panel->queueButtonColour(), accent);
  EXPECT_EQ(panel->targetLabel().text().toStdString(), "→ " + model->targetLabel().get());

  // A model made without a view has no pane to send to, so even a real command leaves the button
  // disabled.
  const auto unhosted = this->model(nullptr);
  const auto alone = panelOf(unhosted);
  unhosted->draftCommand.set("make");
  EXPECT_FALSE(alone->queueButton().isEnabled());
  EXPECT_EQ(alone->targetLabel().text().toStdString(), "no focused pane");
}

TEST_F(QueuePanelView, TheStripAndModePickerComeWithTheFirstFile) {
  const Controller controller = window();
  const auto model = this->model(view(controller));
  const auto panel = panelOf(model);
  EXPECT_TRUE(panel->attachmentStrip().isHidden());
  EXPECT_TRUE(panel->modePicker().isHidden());
  model->addAttachments({"file:///tmp/a.png"});
  EXPECT_FALSE(panel->attachmentStrip().isHidden());
  EXPECT_FALSE(panel->modePicker().isHidden());
  // An assertion that stops the test, because the lines after it index the first chip.
  ASSERT_EQ(panel->chips().size(), 1u);
  EXPECT_EQ(panel->chips()[0]->toolTip().toStdString(), "/tmp/a.png");
  // Removing the last file goes through the chip's own button, and must both empty the model's
  // draft and hide the strip again.
  panel->chips()[0]->removeButton().click();
  EXPECT_TRUE(model->draftAttachments().get().empty());
  EXPECT_TRUE(panel->attachmentStrip().isHidden());
}

TEST_F(QueuePanelView, TheBannerTellsTheFocusedPanesDroppedCommands) {
  const Controller controller = window(2);
  const auto model = this->model(view(controller));
  const auto panel = panelOf(model);
  // The counts cover the wording: 1 takes the singular "command", while 0 and 3 take the plural. A
  // negative exit code is shown as it is.
  const struct {
    std::int64_t exitCode, dropped;
    const char* title;
    const char* detail;
  } cases[] = {{1, 1, "Queue stopped on error (exit 1)", "Dropped 1 remaining command."},
               {2, 0, "Queue stopped on error (exit 2)", "Dropped 0 remaining commands."},
               {-1, 3, "Queue stopped on error (exit -1)", "Dropped 3 remaining commands."}};
  // Each notice replaces the one before without a dismissal, so the banner has to refresh its
  // texts while it is already showing.
  for (const auto& test : cases) {
    model->abortNotice.set(Notice{.exitCode = test.exitCode, .droppedCount = test.dropped, .surfaceId = pane(controller)->id});
    EXPECT_FALSE(panel->banner().isHidden());
    EXPECT_EQ(text(panel->bannerTitle()), test.title);
    EXPECT_EQ(text(panel->bannerDetail()), test.detail);
  }
  // The notice names the second pane while the first has focus. It stays in the model though the
  // banner hides, so moving the focus to that pane is enough to bring it back.
  model->abortNotice.set(Notice{.exitCode = 1, .droppedCount = 2, .surfaceId = pane(controller, 1)->id});
  EXPECT_TRUE(panel->banner().isHidden()) << "about a pane without focus";
  controller->focusedSurfaceDidChange(pane(controller, 1));
  settle();
  EXPECT_FALSE(panel->banner().isHidden());
  EXPECT_EQ(panel->bannerDismiss().accessibleName().toStdString(), "Dismiss");
  panel->bannerDismiss().click();
  EXPECT_EQ(model->abortNotice.get(), std::nullopt);
  // Leaving the pane and coming back shows that the dismissal removed the notice, rather than
  // hiding the banner until the next change of focus.
  controller->focusedSurfaceDidChange(pane(controller, 0));
  controller->focusedSurfaceDidChange(pane(controller, 1));
  settle();
  EXPECT_TRUE(panel->banner().isHidden());
}

TEST_F(QueuePanelView, AnEmptyListDisablesTheFooterAndShowsTheEmptyState) {
  const Controller controller = window();
  const auto model = this->model(view(controller));
  const auto panel = panelOf(model);
  EXPECT_FALSE(panel->emptyState().isHidden());
  EXPECT_FALSE(panel->runNextButton().isEnabled());
  EXPECT_FALSE(panel->clearButton().isEnabled());
  std::vector<std::string> texts;
  for (const QLabel* label : panel->emptyState().findChildren<QLabel*>()) texts.push_back(label->text().toStdString());
  // The comparison covers the number and order of the labels as well as their words, so a label
  // added to the empty state has to be added here too.
  EXPECT_EQ(texts, (std::vector<std::string>{"", "Queue is empty", "Type a command above and press Ctrl+Return."}));

  queue(pane(controller), "ls");
  settle();
  EXPECT_TRUE(panel->emptyState().isHidden());
  EXPECT_TRUE(panel->runNextButton().isEnabled());
  ASSERT_EQ(panel->rowList().rows().size(), 1u);
  panel->clearButton().click();
  EXPECT_TRUE(commands.entries(pane(controller)).empty());
}

TEST_F(QueuePanelView, RunNextNowSendsOnlyTheFocusedPanesHeadStopOnErrorOrNot) {
  // The second window takes the first one's project id, so both fall within the project scope
  // chosen below.
  const Controller here = window(1, UUID());
  const Controller other = window(1, here->projectScope().projectId.get());
  const auto model = this->model(view(here));
  model->setScope(QueueSidebarViewModel::Scope::project);
  const auto panel = panelOf(model);
  // The only entry belongs to the other window. Project scope lists it and so enables the button,
  // but the click must leave it queued, since the focused pane has nothing to run.
  queue(pane(other), "elsewhere");
  settle();
  ASSERT_TRUE(panel->runNextButton().isEnabled());
  panel->runNextButton().click();
  EXPECT_EQ(queuedTexts(pane(other)), std::vector<std::string>{"elsewhere"});

  // Calls `enqueue` directly, rather than the `queue` helper, to set the flags itself. The entry
  // must still leave the queue when it is run by hand.
  commands.enqueue("chained", true, true, {}, TerminalCommandQueue::AttachmentMode::inlineRefs,
                   CommandProvenance::human, pane(here));
  settle();
  panel->runNextButton().click();
  EXPECT_TRUE(commands.entries(pane(here)).empty());
}

TEST_F(QueuePanelView, ARowsEditGoesToTheQueueAndIsDroppedOnceSent) {
  const Controller controller = window();
  const auto model = this->model(view(controller));
  const auto panel = panelOf(model);
  queue(pane(controller), "first");
  queue(pane(controller), "second");
  settle();
  ASSERT_EQ(panel->rowList().rows().size(), 2u);
  // This reference is used only until `settle()`, after which the list is down to one row.
  QueueRow& first = *panel->rowList().rows()[0];
  panel->rowList().rows()[1]->beginEdit();
  panel->rowList().rows()[1]->editor().setPlainText(QStringLiteral("second, half edited"));
  // Sends "first" while its row is still on show. The edit committed on that row afterwards comes
  // too late and must neither change "second" nor put the sent entry back.
  commands.sendNext(pane(controller), std::nullopt);
  first.beginEdit();
  first.editor().setPlainText(QStringLiteral("too late"));
  first.commitEdit();
  settle();
  EXPECT_EQ(queuedTexts(pane(controller)), std::vector<std::string>{"second"});
  ASSERT_EQ(panel->rowList().rows().size(), 1u);
  // The entry that was second is now at index 0 and labelled "1", as positions count from one. Its
  // uncommitted text has to survive that move.
  QueueRow& second = *panel->rowList().rows()[0];
  EXPECT_EQ(second.positionLabel().text().toStdString(), "1");
  EXPECT_TRUE(second.isEditing()) << "its new place keeps the edit";
  EXPECT_EQ(second.editingText().toStdString(), "second, half edited");
  // Committing an empty text removes the entry instead of keeping a blank command.
  second.editor().clear();
  second.commitEdit();
  EXPECT_TRUE(commands.entries(pane(controller)).empty());
}

TEST_F(QueuePanelView, TheChooserAttachsItsFilesInOrderAndNothingWhenCancelled) {
  const Controller controller = window();
  const auto model = this->model(view(controller));
  const auto panel = panelOf(model);
  // The chooser is replaced by a function, so no file dialog opens. `nullopt` stands for a
  // cancelled choice.
  panel->setFileChooser([](QWidget&) { return std::nullopt; });
  panel->attachButton().click();
  EXPECT_TRUE(panel->chips().empty());
  // The names are deliberately not in alphabetical order, so sorting them anywhere on the way
  // would fail the check.
  panel->setFileChooser([](QWidget&) {
    return std::vector<std::string>{"file:///tmp/c.txt", "file:///tmp/a.png", "file:///tmp/b.md"};
  });
  panel->attachButton().click();
  EXPECT_EQ(chipNames(*panel), (std::vector<std::string>{"c.txt", "a.png", "b.md"}));
}

TEST_F(QueuePanelView, RowsReorderByDraggingTheirIdWithinThePane) {
  const Controller controller = window();
  const auto model = this->model(view(controller));
  const auto panel = panelOf(model);
  for (const char* entry : {"A", "B", "C"}) queue(pane(controller), entry);
  settle();
  // Showing the panel and processing events lets the layout place the rows; the drop points below
  // are taken from their geometry.
  panel->show();
  QApplication::processEvents();
  QueueRowList& list = panel->rowList();
  ASSERT_EQ(list.rows().size(), 3u);

  const UUID a = list.rows()[0]->unified().entry.id;
  // Synthetic events start no drag of their own, so the state is told directly which row is being
  // dragged. The payload carries the same entry's id as text.
  panel->state().beginDrag(list.rows()[0]->unified());
  list.restyle();
  QMimeData payload;
  payload.setText(QString::fromStdString(a.string()));
  // Hovering B marks it. Moving on to A, the dragged row itself, is still accepted but shows no
  // mark and clears the one on B.
  EXPECT_TRUE(drop(list, payload, centreOf(*list.rows()[1]), false));
  EXPECT_TRUE(list.rows()[1]->insertionMarkShown());
  EXPECT_TRUE(drop(list, payload, centreOf(*list.rows()[0]), false));
  EXPECT_FALSE(list.rows()[0]->insertionMarkShown()) << "none on the dragged row";
  EXPECT_FALSE(list.rows()[1]->insertionMarkShown());
  // A drop on the zone after the last row moves the entry to the end: A, B, C becomes B, C, A.
  EXPECT_TRUE(drop(list, payload, centreOf(list.endZone())));
  EXPECT_FALSE(list.endMarkShown());
  settle();
  EXPECT_EQ(queuedTexts(pane(controller)), (std::vector<std::string>{"B", "C", "A"}));

  // A text that is no entry id is accepted while hovering and marks the row, but dropping it
  // leaves the order B, C, A as it was and clears the mark.
  QMimeData words;
  words.setText(QStringLiteral("not an id"));
  EXPECT_TRUE(drop(list, words, centreOf(*list.rows()[0]), false));
  EXPECT_TRUE(list.rows()[0]->insertionMarkShown()) << "a text from elsewhere marks the row";
  drop(list, words, centreOf(*list.rows()[0]));
  settle();
  EXPECT_FALSE(list.rows()[0]->insertionMarkShown());
  EXPECT_EQ(queuedTexts(pane(controller)), (std::vector<std::string>{"B", "C", "A"}));
}

TEST_F(QueuePanelView, FilesDroppedOnThePanelAttachAndATextIsRefused) {
  const Controller controller = window();
  const auto model = this->model(view(controller));
  const auto panel = panelOf(model);
  panel->show();
  QApplication::processEvents();
  const QPoint inside(20, 20);
  QMimeData files;
  // The web address sits between two local files, so the check shows that it is skipped without
  // ending the list: "one.txt" and "three.png" both attach.
  files.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/one.txt")), QUrl(QStringLiteral("https://example.org/x")),
                 QUrl::fromLocalFile(QStringLiteral("/tmp/three.png"))});
  EXPECT_TRUE(drop(*panel, files, inside, false));
  EXPECT_TRUE(panel->dropFrameShown());
  // Leaving without a drop must take the frame away, and a completed drop must do so as well.
  QDragLeaveEvent leave;
  QApplication::sendEvent(panel.get(), &leave);
  EXPECT_FALSE(panel->dropFrameShown());
  EXPECT_TRUE(drop(*panel, files, inside));
  EXPECT_FALSE(panel->dropFrameShown());
  settle();
  EXPECT_EQ(chipNames(*panel), (std::vector<std::string>{"one.txt", "three.png"})) << "what gives no file is skipped";

  QMimeData words;
  words.setText(QStringLiteral("hello"));
  EXPECT_FALSE(drop(*panel, words, inside));
  settle();
  // Still the two files from the earlier drop; the refused text added nothing.
  EXPECT_EQ(panel->chips().size(), 2u);
}

TEST_F(QueuePanelView, PastingAnImageAttachesItAndATextDoesNot) {
  const Controller controller = window();
  const auto model = this->model(view(controller));
  const auto panel = panelOf(model);
  QImage image(4, 4, QImage::Format_ARGB32);
  image.fill(Qt::red);
  // The image is set both as PNG bytes in the fixture and on Qt's clipboard. The text case below
  // resets the fixture's copy first, so that no image is left over.
  clipboardImage = pngData(image);
  QGuiApplication::clipboard()->setImage(image);
  panel->composer().paste();
  EXPECT_EQ(model->draftAttachments().get().size(), 1u);
  EXPECT_EQ(panel->composer().toPlainText().toStdString(), "");

  clipboardImage.reset();
  QGuiApplication::clipboard()->setText(QStringLiteral("echo pasted"));
  panel->composer().paste();
  // The one attachment is the image pasted before; the text has gone into the draft instead.
  EXPECT_EQ(model->draftAttachments().get().size(), 1u);
  EXPECT_EQ(model->draftCommand.get(), "echo pasted");
}

TEST_F(QueuePanelView, ReturnInTheFieldQueuesAndTheTextsAreTheTables) {
  const Controller controller = window();
  foreground = 4242;
  const auto model = this->model(view(controller));
  const auto panel = panelOf(model);
  QTest::keyClicks(&panel->composer(), QStringLiteral("make"));
  EXPECT_EQ(model->draftCommand.get(), "make");
  // Plain Return and Ctrl+Return both queue the draft, and the second command lands behind the
  // first.
  QTest::keyClick(&panel->composer(), Qt::Key_Return);
  EXPECT_EQ(queuedTexts(pane(controller)), std::vector<std::string>{"make"});
  EXPECT_EQ(panel->composer().toPlainText().toStdString(), "") << "the draft clears after queueing";
  QTest::keyClicks(&panel->composer(), QStringLiteral("make test"));
  QTest::keyClick(&panel->composer(), Qt::Key_Return, Qt::ControlModifier);
  EXPECT_EQ(queuedTexts(pane(controller)), (std::vector<std::string>{"make", "make test"}));

  EXPECT_EQ(panel->scopePicker().accessibleName().toStdString(), "Queue scope");
  EXPECT_EQ(panel->scopePicker().toolTip().count(u'\n'), 3);
  std::vector<std::string> scopes;
  for (int at = 0; at < panel->scopePicker().count(); ++at) scopes.push_back(panel->scopePicker().itemText(at).toStdString());
  EXPECT_EQ(scopes, (std::vector<std::string>{"Tab", "Project", "All Windows"}));
  EXPECT_EQ(panel->composer().shownLines(), 1);
  // Keeps the one-line height to compare against, so the check for growth does not depend on the
  // font's size in pixels.
  const int oneLine = panel->composer().height();
  model->draftCommand.set("a\nb");
  EXPECT_EQ(panel->composer().shownLines(), 2);
  EXPECT_GT(panel->composer().height(), oneLine);
  // Six lines of text show as four, the most the field grows to.
  model->draftCommand.set("1\n2\n3\n4\n5\n6");
  EXPECT_EQ(panel->composer().shownLines(), 4) << "then it scrolls";
  EXPECT_EQ(panel->composer().placeholder().toStdString(), "Command to queue (Ctrl+Return to add)");
  EXPECT_EQ(panel->queueButton().toolTip().toStdString(), "Queue command (Ctrl+Return)");
  EXPECT_EQ(panel->modePicker().toolTip().count(u'\n'), 2);
  EXPECT_TRUE(panel->modePicker().toolTip().contains(QStringLiteral("matches a real file-manager drag")));
  EXPECT_TRUE(panel->helpContent().isHidden());
  panel->helpToggle().click();
  EXPECT_FALSE(panel->helpContent().isHidden());
  EXPECT_EQ(panel->hookSnippet().text().count(u'\n'), 9);
  // Plain text keeps QLabel from reading anything in the snippet as markup.
  EXPECT_EQ(panel->hookSnippet().textFormat(), Qt::PlainText);
}

TEST_F(QueuePanelView, TheRightSidebarShowsThisPanelForItsQueueTab) {
  const Controller controller = window();
  const auto model = this->model(view(controller));
  RightSidebarViewRegistry views;
  registerTerminalQueueSidebarView(views);
  EXPECT_TRUE(views.hasView(RightSidebarTab::queue));
  const std::unique_ptr<QWidget> made = views.makePanelView(RightSidebarTab::queue, model.get());
  // The registry returns a bare QWidget, so the cast is what proves which panel was made.
  // Registering the queue view must also leave the notes tab without one.
  EXPECT_NE(dynamic_cast<TerminalQueueSidebarView*>(made.get()), nullptr);
  EXPECT_FALSE(views.hasView(RightSidebarTab::notes));
}

}  // namespace
}  // namespace vorlix::ui
