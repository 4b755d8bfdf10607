/*
 * Builds the widget for one queued command and turns clicks, keys and menu choices into calls to
 * the owner's closures. Label and editor are laid out together and both live as long as the row;
 * showEditing() picks the visible one. The entry, the pane options and the closures are set at
 * construction and not changed after, so a changed entry needs a new row. An edit runs from
 * beginEdit() to commitEdit() or cancelEdit(), which both end in showEditing(false); the event
 * filter starts and ends it from mouse and keyboard.
 */
#include "ui/terminal/queue/QueueRow.h"

#include <QtGui/QContextMenuEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

#include "base/KeyboardShortcut.h"
#include "platform/Pasteboard.h"
#include "terminal/queue/QueuePanelTexts.h"
#include "ui/kit/KitColors.h"
#include "ui/kit/SymbolIcon.h"
#include "ui/terminal/queue/QueuePanelStyle.h"
#include "ui/terminal/sidebar/SidebarListRow.h"

namespace vorlix::ui {
namespace {

// Fixed, so the column is as wide on a row without "next" as on a pane's head.
constexpr int positionColumnWidth = 28;
constexpr int editorHeight = 96;
constexpr int commandLines = 3;
constexpr double rowRadius = 5;
constexpr int markHeight = 2;

}  // namespace

QueueRow::QueueRow(const QueueSidebarViewModel::UnifiedEntry& unified,
                   std::vector<QueueSidebarViewModel::PaneOption> availablePanes, Actions actions, QWidget* parent)
    : QWidget(parent), unified_(unified), panes_(std::move(availablePanes)), actions_(std::move(actions)) {
  command_ = queueLabel(queueText(unified_.entry.text), QueueTextStyle::captionMono, SemanticColor::label);
  command_->setWordWrap(true);
  command_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  // Cuts a long wrapped command off after three lines: with a line spacing of 14 the label grows
  // to 42 pixels at most. The tooltip has room for more of the text.
  command_->setMaximumHeight(command_->fontMetrics().lineSpacing() * commandLines);
  command_->setToolTip(queueText(queueRowTooltip(unified_.entry.text)));
  command_->installEventFilter(this);

  editor_ = new QPlainTextEdit;
  editor_->setFont(queueFont(QueueTextStyle::captionMono));
  editor_->setFixedHeight(editorHeight);
  editor_->setFrameShape(QFrame::NoFrame);
  // Lets the row's own tinted background show through the editor.
  editor_->viewport()->setAutoFillBackground(false);
  // The filter sees Return and Escape before the editor does, so they can end the edit instead of
  // being typed.
  editor_->installEventFilter(this);

  auto* const title = new QWidget;
  auto* const titleLayout = new QVBoxLayout(title);
  titleLayout->setContentsMargins(0, 0, 0, 0);
  titleLayout->addWidget(command_);
  titleLayout->addWidget(editor_);

  // The three makers are arguments of one call, so their order is not fixed: none of them may read
  // a field that another one sets.
  auto* const row = new SidebarListRow({.horizontalPadding = 6,
                                        .verticalPadding = 6,
                                        .verticalAlignment = Qt::AlignTop,
                                        .spacing = 6,
                                        .innerSpacing = 2},
                                       makePositionColumn(), title, makeBadges(), makeTrailing());
  auto* const layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(row);
  // Has to come last, as it uses the remove button and the edit buttons that makeTrailing()
  // creates.
  showEditing(false);
}

QWidget* QueueRow::makePositionColumn() {
  auto* const column = new QWidget;
  column->setFixedWidth(positionColumnWidth);
  auto* const layout = new QVBoxLayout(column);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  const SemanticColor colour = unified_.isPaneHead ? SemanticColor::accent : SemanticColor::secondaryLabel;
  position_ = queueLabel(QString::number(unified_.inPaneIndex), QueueTextStyle::caption2MonoBold, colour);
  layout->addWidget(position_, 0, Qt::AlignHCenter);
  // On other rows next_ stays null, so users of nextLabel() must check it.
  if (unified_.isPaneHead) {
    next_ = queueLabel(QStringLiteral("next"), QueueTextStyle::tiny, SemanticColor::accent);
    layout->addWidget(next_, 0, Qt::AlignHCenter);
  }
  return column;
}

QWidget* QueueRow::makeBadges() {
  badges_ = new QWidget;
  auto* const layout = new QHBoxLayout(badges_);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(6);
  chip_ = queueBadge("rectangle.split.2x1", queueText(unified_.pane.label),
                     semanticColor(SemanticColor::accent, palette()));
  // Unlike the other badges, it has a tooltip and may open its menu.
  chip_->setAttribute(Qt::WA_TransparentForMouseEvents, false);
  chip_->setStyleSheet(paneChipStyle(palette()));
  // The options include the row's own pane, so fewer than two leave no other pane to go to. The
  // chip then gets no menu, and paneChip().menu() is null.
  if (panes_.size() < 2) {
    chip_->setToolTip(QStringLiteral("Only one pane in this window — nowhere to move."));
  } else {
    chip_->setToolTip(QStringLiteral("Move this command to another pane"));
    auto* const menu = new QMenu(chip_);
    fillMoveMenu(*menu);
    chip_->setMenu(menu);
    // The whole chip opens the menu on a press, without a separate arrow or a delay.
    chip_->setPopupMode(QToolButton::InstantPopup);
  }
  layout->addWidget(chip_);
  if (!unified_.entry.pressEnter) {
    layout->addWidget(queueBadge("text.cursor", QStringLiteral("verbatim"),
                                 semanticColor(SemanticColor::secondaryLabel, palette())));
  }
  if (unified_.entry.stopOnError) {
    layout->addWidget(queueBadge("stop.circle", QStringLiteral("stop on error"), DesignColor::warning()));
  }
  return badges_;
}

QWidget* QueueRow::makeTrailing() {
  auto* const trailing = new QWidget;
  auto* const layout = new QHBoxLayout(trailing);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(4);
  // The remove button and the edit buttons share this end of the row; showEditing() shows one or
  // the other.
  remove_ = queueIconButton("minus.circle.fill", SemanticColor::secondaryLabel);
  remove_->setToolTip(QStringLiteral("Remove from queue"));
  remove_->setAccessibleName(queueText(queueRowRemoveLabel(unified_.inPaneIndex)));
  connect(remove_, &QToolButton::clicked, this, [this] {
    // An owner may leave a closure empty, and calling an empty std::function throws, so each call
    // is guarded.
    if (actions_.onRemove) actions_.onRemove();
  });
  layout->addWidget(remove_);

  edit_buttons_ = new QWidget;
  auto* const buttons = new QHBoxLayout(edit_buttons_);
  buttons->setContentsMargins(0, 0, 0, 0);
  buttons->setSpacing(4);
  save_ = new QPushButton(QStringLiteral("Save"));
  const auto keys = [](const KeyboardShortcut& shortcut) { return QString::fromStdString(shortcut.symbolString()); };
  // Both key names go into one arg() call, which fills %1 and %2 in a single pass: "Return;
  // Shift+Return for a new line".
  save_->setToolTip(QStringLiteral("Apply the edited text (%1; %2 for a new line)")
                        .arg(keys({KeyEquivalent::returnKey()}), keys({KeyEquivalent::returnKey(), {.shift = true}})));
  cancel_ = new QPushButton(QStringLiteral("Cancel"));
  cancel_->setToolTip(QStringLiteral("Discard the edit (%1)").arg(keys({KeyEquivalent::escape()})));
  for (QPushButton* const button : {save_, cancel_}) {
    button->setFlat(true);
    button->setFont(queueFont(QueueTextStyle::caption));
    buttons->addWidget(button);
  }
  // Starts from the button's own palette and replaces just the text colour, so its other colours
  // stay as they were.
  QPalette secondary = cancel_->palette();
  secondary.setColor(QPalette::ButtonText, semanticColor(SemanticColor::secondaryLabel, secondary));
  cancel_->setPalette(secondary);
  connect(save_, &QPushButton::clicked, this, &QueueRow::commitEdit);
  connect(cancel_, &QPushButton::clicked, this, &QueueRow::cancelEdit);
  layout->addWidget(edit_buttons_);
  return trailing;
}

// Fills both the chip's menu and the context menu's submenu, so the two offer the same choices.
// Each action carries its own copy of its option. The row's own pane is listed too, with a check
// mark, and choosePane() ignores it.
void QueueRow::fillMoveMenu(QMenu& menu) {
  for (const QueueSidebarViewModel::PaneOption& option : panes_) {
    const bool own = option.surface == unified_.pane.surface;
    QAction* const item = own ? menu.addAction(symbolIcon("checkmark"), queueText(option.label)) : menu.addAction(queueText(option.label));
    item->setCheckable(own);
    item->setChecked(own);
    connect(item, &QAction::triggered, this, [this, option] { choosePane(option); });
  }
}

void QueueRow::choosePane(const QueueSidebarViewModel::PaneOption& option) {
  if (option.surface == unified_.pane.surface) return;
  if (actions_.onReassign) actions_.onReassign(option);
}

// Empty outside an edit as well as for an edit with no text; isEditing() tells the two apart.
QString QueueRow::editingText() const { return editing_ ? editor_->toPlainText() : QString(); }

// Starts from the entry's text, also when an edit is already open, whose typed text is then
// replaced. The editor is shown before it gets the focus, as a hidden widget can't take it at
// once. Setting the text puts the cursor at the start, so it is moved to the end afterwards.
void QueueRow::beginEdit() {
  editor_->setPlainText(queueText(unified_.entry.text));
  showEditing(true);
  editor_->setFocus(Qt::OtherFocusReason);
  editor_->moveCursor(QTextCursor::End);
}

void QueueRow::commitEdit() {
  // Read before showEditing(false) empties the editor. The text goes out untrimmed and even if
  // unchanged or empty; the label keeps showing the entry's text.
  std::string text = editor_->toPlainText().toStdString();
  if (actions_.onEdit) actions_.onEdit(std::move(text));
  showEditing(false);
}

void QueueRow::cancelEdit() { showEditing(false); }

// The one place that switches between the two states, so the flag and the four visible parts can't
// disagree. Leaving an edit empties the editor, and so drops whatever was typed.
void QueueRow::showEditing(bool editing) {
  editing_ = editing;
  if (!editing) {
    editor_->clear();
    // Done before hiding, because Qt passes the focus of a widget being hidden on to the next one.
    editor_->clearFocus();
  }
  command_->setVisible(!editing);
  editor_->setVisible(editing);
  remove_->setVisible(!editing);
  edit_buttons_->setVisible(editing);
}

// Reads the badges back from the widgets themselves. They are direct children of badges_ in the
// order they were added, so "verbatim" precedes "stop on error"; the pane chip is one of those
// children and is skipped.
QStringList QueueRow::badgeTexts() const {
  QStringList texts;
  for (const QToolButton* const badge : badges_->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly)) {
    if (badge != chip_) texts.push_back(badge->text());
  }
  return texts;
}

QMenu* QueueRow::makeContextMenu(QWidget* parent) {
  auto* const menu = new QMenu(parent);
  // The text is copied when the menu is made, so the action doesn't read the row's entry later.
  connect(menu->addAction(QStringLiteral("Copy Command")), &QAction::triggered, this, [text = unified_.entry.text] {
    Pasteboard& board = Pasteboards::shared().general();
    // Clearing first removes other formats, such as an image, that would otherwise remain beside
    // the new text.
    board.clear();
    board.setString(text);
  });
  connect(menu->addAction(QStringLiteral("Edit Command")), &QAction::triggered, this, &QueueRow::beginEdit);
  // With a single pane the submenu is missing, which moves the remove action from index 3 to index
  // 2.
  if (panes_.size() >= 2) fillMoveMenu(*menu->addMenu(QStringLiteral("Move to pane")));
  QAction* const remove = menu->addAction(QStringLiteral("Remove from Queue"));
  remove->setProperty("destructive", true);
  connect(remove, &QAction::triggered, this, [this] {
    if (actions_.onRemove) actions_.onRemove();
  });
  return menu;
}

QColor QueueRow::backgroundColour() const {
  return unified_.isPaneHead ? withAlpha(semanticColor(SemanticColor::accent, palette()), 0.08)
                             : withAlpha(semanticColor(SemanticColor::secondaryLabel, palette()), 0.06);
}

void QueueRow::setInsertionMarkShown(bool shown) {
  // The list sets the mark on its rows at each restyle, so an unchanged value must not cost a
  // repaint.
  if (shown == mark_shown_) return;
  mark_shown_ = shown;
  update();
}

void QueueRow::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath background;
  background.addRoundedRect(QRectF(rect()), rowRadius, rowRadius);
  painter.fillPath(background, backgroundColour());
  // Painted after the background, which would otherwise cover it.
  if (mark_shown_) painter.fillRect(QRect(0, 0, width(), markHeight), semanticColor(SemanticColor::accent, palette()));
}

void QueueRow::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* const menu = makeContextMenu(this);
  // popup() returns at once while the menu is still open, so the menu has to delete itself when it
  // closes.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(event->globalPos());
}

bool QueueRow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == command_ && event->type() == QEvent::MouseButtonDblClick) {
    beginEdit();
    // Consumed, or the label would also select the word under the pointer.
    return true;
  }
  if (watched == editor_ && event->type() == QEvent::KeyPress) {
    const auto* const key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Escape) {
      cancelEdit();
      return true;
    }
    // Key_Enter is the keypad's key and acts like Return. Both are consumed in either case, so the
    // editor never adds a second line break of its own.
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      const Qt::KeyboardModifiers held = key->modifiers();
      if (returnCommitsQueueEdit(held.testFlag(Qt::ShiftModifier), held.testFlag(Qt::AltModifier))) {
        commitEdit();
        return true;
      }
      // The editor breaks the line for a plain Return only.
      editor_->insertPlainText(QStringLiteral("\n"));
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace vorlix::ui
