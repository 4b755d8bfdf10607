/*
 * Drives single rows, without a list or a panel, and checks what they show and which closures they
 * call. The fixture makes an entry with unified() and a row with row(), whose closures record into
 * removals, reassigned and edits; a test then triggers an action, key or button and reads the
 * records back. Nothing here plays the part of the queue, so a row keeps its entry and its pane
 * after an edit or a move has been reported.
 */
#include "ui/terminal/queue/QueueRow.h"

#include <gtest/gtest.h>

#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/testing/FakePasteboards.h"
#include "terminal/testing/TerminalWindows.h"
#include "ui/kit/KitColors.h"

namespace vorlix::ui {
namespace {

using Option = QueueSidebarViewModel::PaneOption;
using Unified = QueueSidebarViewModel::UnifiedEntry;

class QueueRowTest : public ::testing::Test {
 protected:
  // Every entry belongs to the first pane, presses Enter and leaves stopOnError at its default, so
  // a plain entry shows no badges. Place and head are set separately: a second row needs both 2
  // and false.
  Unified unified(std::string text, int inPaneIndex = 1, bool head = true) const {
    TerminalCommandQueue::Entry entry;
    entry.id = UUID();
    entry.text = std::move(text);
    entry.pressEnter = true;
    return {.entry = entry, .inPaneIndex = inPaneIndex, .isPaneHead = head, .pane = panes[0]};
  }
  // The closures refer to the fixture, so all rows of one test record into the same fields.
  std::unique_ptr<QueueRow> row(const Unified& shown, std::vector<Option> options) {
    return std::make_unique<QueueRow>(
        shown, std::move(options),
        QueueRow::Actions{.onRemove = [this] { ++removals; },
                          .onReassign = [this](const Option& option) { reassigned.push_back(option.label); },
                          .onEdit = [this](std::string text) { edits.push_back(std::move(text)); }});
  }
  // Converted to std::string so that a failed comparison prints readable text.
  static std::vector<std::string> titles(const QMenu& menu) {
    std::vector<std::string> out;
    for (const QAction* const action : menu.actions()) out.push_back(action->text().toStdString());
    return out;
  }
  static std::vector<std::string> strings(const QStringList& list) {
    std::vector<std::string> out;
    for (const QString& text : list) out.push_back(text.toStdString());
    return out;
  }

  // Declared before panes, whose initialiser calls it; members are initialised in the order of
  // their declaration.
  vorlix::testing::TerminalWindows windows{"command = /bin/cat"};
  std::vector<Option> panes{{windows.pane(), 1, "1: api"}, {windows.pane(), 2, "2: web"}};
  int removals = 0;
  std::vector<std::string> reassigned;
  std::vector<std::string> edits;
};

// The two rows are built independently, so place and head come from the entries alone and not from
// a neighbouring row. The colours are computed from each row's own palette, as the row does it,
// instead of being written out.
TEST_F(QueueRowTest, TheHeadShowsNextOnTheAccentAndTheSecondItsPlaceOnTheSecondary) {
  const auto head = row(unified("make"), panes);
  const auto second = row(unified("make test", 2, false), panes);
  EXPECT_EQ(head->positionLabel().text().toStdString(), "1");
  ASSERT_NE(head->nextLabel(), nullptr);
  EXPECT_EQ(head->nextLabel()->text().toStdString(), "next");
  EXPECT_EQ(head->backgroundColour(), withAlpha(semanticColor(SemanticColor::accent, head->palette()), 0.08));
  EXPECT_EQ(second->positionLabel().text().toStdString(), "2");
  EXPECT_EQ(second->nextLabel(), nullptr);
  EXPECT_EQ(second->backgroundColour(),
            withAlpha(semanticColor(SemanticColor::secondaryLabel, second->palette()), 0.06));
  EXPECT_EQ(second->removeButton().accessibleName().toStdString(), "Remove command 2 from queue");
  EXPECT_EQ(second->removeButton().toolTip().toStdString(), "Remove from queue");
}

// Tests both sides of the limit: 400 characters appear whole, and of 401 the first 400 appear with
// an ellipsis after them. The hint in front isn't counted, so the whole tooltips have 422 and 423
// characters.
TEST_F(QueueRowTest, TheTooltipHoldsTheFirst400Characters) {
  const QString hint = QStringLiteral("Double-click to edit. ");
  EXPECT_EQ(row(unified(std::string(400, 'x')), panes)->commandLabel().toolTip(), hint + QString(400, u'x'));
  EXPECT_EQ(row(unified(std::string(401, 'x')), panes)->commandLabel().toolTip(),
            hint + QString(400, u'x') + QStringLiteral("…"));
}

TEST_F(QueueRowTest, OnePaneOptionIsAPlainChipAndNoMoveEntry) {
  const auto alone = row(unified("ls"), {panes[0]});
  EXPECT_EQ(alone->paneChip().menu(), nullptr);
  EXPECT_EQ(alone->paneChip().toolTip().toStdString(), "Only one pane in this window — nowhere to move.");
  // Made without a parent, so the test has to own the menu and delete it.
  std::unique_ptr<QMenu> menu(alone->makeContextMenu(nullptr));
  EXPECT_EQ(titles(*menu), (std::vector<std::string>{"Copy Command", "Edit Command", "Remove from Queue"}));

  const auto two = row(unified("ls"), panes);
  EXPECT_EQ(two->paneChip().toolTip().toStdString(), "Move this command to another pane");
  std::unique_ptr<QMenu> full(two->makeContextMenu(nullptr));
  EXPECT_EQ(titles(*full), (std::vector<std::string>{"Copy Command", "Edit Command", "Move to pane", "Remove from Queue"}));
}

// Goes through the chip's menu first and the context menu after it. Choosing the own pane must
// leave no record, so each pair of triggers adds just one label.
TEST_F(QueueRowTest, TheOwnPaneIsCheckedAndChoosingItChangesNothing) {
  const auto shown = row(unified("ls"), panes);
  QMenu* const menu = shown->paneChip().menu();
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->actions().size(), 2);
  EXPECT_TRUE(menu->actions()[0]->isChecked());
  EXPECT_FALSE(menu->actions()[1]->isChecked());
  menu->actions()[0]->trigger();
  EXPECT_TRUE(reassigned.empty());
  menu->actions()[1]->trigger();
  EXPECT_EQ(reassigned, std::vector<std::string>{"2: web"});

  std::unique_ptr<QMenu> context(shown->makeContextMenu(nullptr));
  // The context menu's entries are found by position: 2 is the submenu with the panes and 3 is the
  // remove action, which holds only with two or more pane options.
  context->actions()[2]->menu()->actions()[0]->trigger();
  context->actions()[2]->menu()->actions()[1]->trigger();
  // The same label twice: the row still counts as being in the first pane, because the first move
  // was only reported.
  EXPECT_EQ(reassigned, (std::vector<std::string>{"2: web", "2: web"}));
  context->actions()[3]->trigger();
  EXPECT_EQ(removals, 1);
}

TEST_F(QueueRowTest, CopyPutsTheCommandAloneOnTheClipboardAndEditBeginsTheEdit) {
  vorlix::testing::FakePasteboards pasteboards;
  // Put there beforehand so that its absence later shows that the pasteboard was cleared, and not
  // just given a text.
  pasteboards.general().setData("image/png", "old bytes");
  const auto shown = row(unified("git push --force-with-lease"), panes);
  std::unique_ptr<QMenu> context(shown->makeContextMenu(nullptr));
  context->actions()[0]->trigger();
  EXPECT_EQ(pasteboards.general().string(), "git push --force-with-lease");
  EXPECT_EQ(pasteboards.general().data("image/png"), std::nullopt) << "cleared first";
  context->actions()[1]->trigger();
  // The row is never shown on screen; isEditing() follows the row's own flag and not the
  // visibility of the editor.
  EXPECT_TRUE(shown->isEditing());
  EXPECT_EQ(shown->editingText().toStdString(), "git push --force-with-lease");
}

// Each case gives a key with its modifiers, whether the edit stays open, and the text handed over;
// nullopt means that onEdit must not be called at all, which is different from handing over an
// empty text.
TEST_F(QueueRowTest, ReturnAppliesTheEditShiftOrAltReturnBreaksTheLineEscapeDiscards) {
  const struct {
    Qt::KeyboardModifiers modifiers;
    Qt::Key key;
    bool stillEditing;
    std::optional<std::string> handedOver;
  } cases[] = {
      {Qt::NoModifier, Qt::Key_Return, false, "echo a"},
      {Qt::NoModifier, Qt::Key_Enter, false, "echo a"},
      {Qt::ShiftModifier, Qt::Key_Return, true, std::nullopt},
      {Qt::AltModifier, Qt::Key_Return, true, std::nullopt},
      {Qt::NoModifier, Qt::Key_Escape, false, std::nullopt},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(::testing::Message() << test.key << " with " << test.modifiers.toInt());
    // The record is shared by the whole test, so without this the text from the first case would
    // show up in the later ones.
    edits.clear();
    // A new row for each case, since some cases leave the edit open.
    const auto shown = row(unified("echo a"), panes);
    shown->beginEdit();
    ASSERT_TRUE(shown->isEditing());
    EXPECT_EQ(shown->editor().toPlainText().toStdString(), "echo a");
    // Sent to the editor, so the key takes the real path through the row's event filter.
    QTest::keyClick(&shown->editor(), test.key, test.modifiers);
    EXPECT_EQ(shown->isEditing(), test.stillEditing);
    if (test.stillEditing) {
      // The break lands after the text because beginEdit() puts the cursor at the end; from the
      // start it would read "\necho a".
      EXPECT_EQ(shown->editingText().toStdString(), "echo a\n");
    }
    EXPECT_EQ(edits, test.handedOver ? std::vector<std::string>{*test.handedOver} : std::vector<std::string>{});
    EXPECT_EQ(shown->commandLabel().text().toStdString(), "echo a") << "the row shows its entry until the queue changes";
  }
}

TEST_F(QueueRowTest, SaveHandsOverTheTextExactlyAndCancelNothing) {
  const auto shown = row(unified("old"), panes);
  shown->beginEdit();
  // Leading and trailing spaces and the last line break are there to show that saving trims
  // nothing.
  shown->editor().setPlainText(QStringLiteral("  new\n text  \n"));
  shown->saveButton().click();
  EXPECT_EQ(edits, std::vector<std::string>{"  new\n text  \n"});
  EXPECT_FALSE(shown->isEditing());
  // Leaving the edit empties the text, so nothing of it is left for the next one.
  EXPECT_EQ(shown->editingText().toStdString(), "");
  shown->beginEdit();
  shown->editor().setPlainText(QStringLiteral("dropped"));
  shown->cancelButton().click();
  // Still the one record from Save, so Cancel has called nothing.
  EXPECT_EQ(edits.size(), 1u);
  EXPECT_EQ(shown->saveButton().toolTip().toStdString(), "Apply the edited text (Return; Shift+Return for a new line)");
  EXPECT_EQ(shown->cancelButton().toolTip().toStdString(), "Discard the edit (Esc)");
}

TEST_F(QueueRowTest, BadgesShowVerbatimBeforeStopOnError) {
  // Two changes to a plain entry, one for each badge; the order expected is that of the badges in
  // the row.
  Unified both = unified("y");
  both.entry.pressEnter = false;
  both.entry.stopOnError = true;
  EXPECT_EQ(strings(row(both, panes)->badgeTexts()), (std::vector<std::string>{"verbatim", "stop on error"}));
  // The pane chip is a tool button among the badges too, so an empty list also shows that it is
  // left out; its text is checked on its own below.
  EXPECT_TRUE(row(unified("y"), panes)->badgeTexts().isEmpty());
  EXPECT_EQ(row(unified("y"), panes)->paneChip().text().toStdString(), "1: api");
}

}  // namespace
}  // namespace vorlix::ui
