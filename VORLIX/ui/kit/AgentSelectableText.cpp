/*
 * Paints styled text from a QTextDocument that the widget lays out and hit-tests itself. The mouse
 * handlers move one QTextCursor over that document; painting draws its range as a highlight, and
 * copying reads the text back from it. The document holds one layout width at a time, so the size
 * queries may borrow it for another width but must restore the widget's own before they return. A
 * line limit shortens the height and clips the painting, while the text beyond it stays in the
 * document and in Select All.
 */
#include "ui/kit/AgentSelectableText.h"

#include <QtGui/QAbstractTextDocumentLayout>
#include <QtGui/QFontDatabase>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtGui/QTextBlock>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolTip>
#include <cmath>

namespace vorlix::ui {

namespace {

// The small allowance keeps rounding noise from adding a pixel: 20.0000001 gives 20, 20.2 gives
// 21.
int roundUp(qreal length) { return static_cast<int>(std::ceil(length - 1e-6)); }

// Walks the fragments of the position's block; each covers its start up to, but not including, its
// end. A position in none of them, as at the end of a block, gives an empty format.
QTextCharFormat formatAt(const QTextDocument& document, int position) {
  const QTextBlock block = document.findBlock(position);
  for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
    const QTextFragment piece = fragment.fragment();
    if (position >= piece.position() && position < piece.position() + piece.length()) return piece.charFormat();
  }
  return {};
}

}  // namespace

AgentSelectableText::AgentSelectableText(AttributedString attributed, bool wraps, int maxLines, QWidget* parent)
    : QWidget(parent), attributed_(std::move(attributed)), wraps_(wraps), max_lines_(maxLines), selection_(&document_) {
  document_.setDocumentMargin(0);
  document_.setUndoRedoEnabled(false);
  QTextOption option = document_.defaultTextOption();
  option.setWrapMode(wraps_ ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
  document_.setDefaultTextOption(option);
  fillDocument(document_, attributed_);
  setFocusPolicy(Qt::ClickFocus);
  setCursor(Qt::IBeamCursor);
  setSizePolicy(wraps_ ? QSizePolicy::Preferred : QSizePolicy::Fixed, QSizePolicy::Preferred);
  // The size policy must carry the height-for-width flag too, as layouts consult it for a plain
  // widget.
  if (wraps_) {
    QSizePolicy policy = sizePolicy();
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
  }
}

QFont AgentSelectableText::systemFont(double pointSize, QFont::Weight weight) {
  QFont font = QApplication::font();
  font.setPointSizeF(pointSize);
  font.setWeight(weight);
  return font;
}

QFont AgentSelectableText::fixedFont(double pointSize) {
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  font.setStyleHint(QFont::Monospace);
  font.setFixedPitch(true);
  font.setPointSizeF(pointSize);
  return font;
}

// Uses a document of its own with no text width set, so nothing wraps and the margin adds nothing
// to the size.
QSizeF AgentSelectableText::naturalSize(const AttributedString& attributed) {
  QTextDocument document;
  document.setDocumentMargin(0);
  fillDocument(document, attributed);
  return {document.idealWidth(), document.size().height()};
}

// A text width of -1 means no limit. A wrapping text gets at least 1, since a width of 0 or less
// would not be a usable limit; an unchanged width is skipped to save a new layout.
void AgentSelectableText::layOutFor(int width) const {
  const qreal text_width = wraps_ ? qreal(std::max(width, 1)) : -1;
  if (document_.textWidth() != text_width) document_.setTextWidth(text_width);
}

// Counts laid-out lines across blocks, so the result holds for the width last set. With a limit of
// 3 and two blocks of 2 lines each, it stops at the first line of the second block and returns
// that block's top plus the line's bottom.
int AgentSelectableText::contentHeight() const {
  const qreal whole = document_.size().height();
  if (max_lines_ <= 0) return roundUp(whole);
  int lines = 0;
  for (QTextBlock block = document_.begin(); block.isValid(); block = block.next()) {
    const QTextLayout* const layout = block.layout();
    const QRectF place = document_.documentLayout()->blockBoundingRect(block);
    for (int line = 0; line < layout->lineCount(); ++line) {
      if (++lines == max_lines_) return roundUp(place.top() + layout->lineAt(line).rect().bottom());
    }
  }
  return roundUp(whole);
}

QSize AgentSelectableText::sizeHint() const {
  // The limit is lifted first, because the ideal width of a wrapped layout would reflect the
  // current wrapping. The height is then taken at the natural width, and the last step restores
  // the widget's width.
  document_.setTextWidth(-1);
  const int natural = roundUp(document_.idealWidth());
  layOutFor(natural);
  const QSize size(natural, contentHeight());
  layOutFor(width());
  return size;
}

QSize AgentSelectableText::minimumSizeHint() const {
  // Wrapping, it can go as narrow as asked; its height then comes from
  // heightForWidth, not from the narrowest width's.
  const QSize natural = sizeHint();
  return wraps_ ? QSize(0, natural.height()) : natural;
}

int AgentSelectableText::heightForWidth(int width) const {
  layOutFor(width);
  const int height = contentHeight();
  // The question may be about a width the widget does not have, so its own layout is put back.
  layOutFor(this->width());
  return height;
}

QString AgentSelectableText::selectedText() const {
  QString text = selection_.selectedText();
  // QTextCursor gives breaks as Unicode paragraph and line separators, which other programs may
  // not show as new lines.
  text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
  text.replace(QChar::LineSeparator, QLatin1Char('\n'));
  return text;
}

void AgentSelectableText::selectAll() {
  selection_.select(QTextCursor::Document);
  update();
}

int AgentSelectableText::positionAt(const QPoint& point) const {
  layOutFor(width());
  // A fuzzy hit takes the nearest position, so a drag past the end of a line still extends the
  // selection.
  return document_.documentLayout()->hitTest(point, Qt::FuzzyHit);
}

void AgentSelectableText::copySelection(QClipboard::Mode mode) const {
  // Returning early keeps a plain click or an empty copy from overwriting what the clipboard
  // holds.
  if (!selection_.hasSelection()) return;
  QClipboard* const clipboard = QGuiApplication::clipboard();
  if (mode == QClipboard::Selection && !clipboard->supportsSelection()) return;
  clipboard->setText(selectedText(), mode);
}

bool AgentSelectableText::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    auto* const help = static_cast<QHelpEvent*>(event);
    // An exact hit, unlike the fuzzy one for selecting, gives -1 away from the text, so no link's
    // tip appears over blank space.
    const int position = document_.documentLayout()->hitTest(help->pos(), Qt::ExactHit);
    const QString tip = position < 0 ? QString() : formatAt(document_, position).toolTip();
    if (tip.isEmpty()) {
      QToolTip::hideText();
      event->ignore();
    } else {
      QToolTip::showText(help->globalPos(), tip, this);
    }
    return true;
  }
  return QWidget::event(event);
}

void AgentSelectableText::paintEvent(QPaintEvent*) {
  layOutFor(width());
  QPainter painter(this);
  // Clips at the last line allowed, as the document would draw the lines beyond the limit as well.
  painter.setClipRect(QRect(0, 0, width(), contentHeight()));
  QAbstractTextDocumentLayout::PaintContext context;
  context.palette = palette();
  if (selection_.hasSelection()) {
    QAbstractTextDocumentLayout::Selection selected;
    selected.cursor = selection_;
    selected.format.setBackground(palette().brush(QPalette::Highlight));
    selected.format.setForeground(palette().brush(QPalette::HighlightedText));
    context.selections.append(selected);
  }
  document_.documentLayout()->draw(&painter, context);
}

void AgentSelectableText::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  layOutFor(width());
}

void AgentSelectableText::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  const int position = positionAt(event->position().toPoint());
  if (position < 0) return;
  // With Shift the anchor stays and the selection grows to the click; without it both ends move
  // there, which clears the selection.
  selection_.setPosition(position, event->modifiers() & Qt::ShiftModifier ? QTextCursor::KeepAnchor
                                                                          : QTextCursor::MoveAnchor);
  update();
}

void AgentSelectableText::mouseMoveEvent(QMouseEvent* event) {
  // A move event has no button of its own, so the buttons held down are tested instead.
  if (!(event->buttons() & Qt::LeftButton)) return QWidget::mouseMoveEvent(event);
  const int position = positionAt(event->position().toPoint());
  if (position < 0) return;
  selection_.setPosition(position, QTextCursor::KeepAnchor);
  update();
}

void AgentSelectableText::mouseReleaseEvent(QMouseEvent* event) {
  // The selection clipboard is filled once the drag ends, not at each move.
  if (event->button() == Qt::LeftButton) copySelection(QClipboard::Selection);
  QWidget::mouseReleaseEvent(event);
}

void AgentSelectableText::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mouseDoubleClickEvent(event);
  const int position = positionAt(event->position().toPoint());
  if (position < 0) return;
  // Both ends go to the click first, so the word is picked there and not at the old cursor.
  selection_.setPosition(position);
  selection_.select(QTextCursor::WordUnderCursor);
  copySelection(QClipboard::Selection);
  update();
}

void AgentSelectableText::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Copy)) {
    copySelection(QClipboard::Clipboard);
  } else if (event->matches(QKeySequence::SelectAll)) {
    selectAll();
  } else {
    // Other keys go to the base class, which ignores them so that a parent can handle them.
    QWidget::keyPressEvent(event);
  }
}

void AgentSelectableText::contextMenuEvent(QContextMenuEvent* event) {
  QMenu menu(this);
  QAction* const copy = menu.addAction(tr("Copy"), [this] { copySelection(QClipboard::Clipboard); });
  copy->setEnabled(selection_.hasSelection());
  copy->setShortcut(QKeySequence::Copy);
  menu.addAction(tr("Select All"), [this] { selectAll(); })->setShortcut(QKeySequence::SelectAll);
  // Runs until the menu closes, so the menu can live on the stack.
  menu.exec(event->globalPos());
}

}  // namespace vorlix::ui
