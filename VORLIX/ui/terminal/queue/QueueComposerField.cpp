/*
 * A plain text editor that sizes itself to its text and hands certain input to callbacks. Key
 * presses and pastes are sorted first, and what no callback claims goes on to the base class. Text
 * changes and resizes both lead to fitHeight(), which counts laid-out lines and fixes the height.
 * Unset callbacks are skipped, but their input is still consumed.
 */
#include "ui/terminal/queue/QueueComposerField.h"

#include <QtCore/QMimeData>
#include <QtGui/QKeyEvent>
#include <QtGui/QTextBlock>
#include <QtGui/QTextLayout>
#include <algorithm>
#include <cmath>

namespace vorlix::ui {
namespace {

constexpr const char* imageTypes[] = {"image/png", "image/jpeg", "image/tiff", "image/gif", "image/heic"};

}  // namespace

QueueComposerField::QueueComposerField(QWidget* parent) : QPlainTextEdit(parent) {
  setTabChangesFocus(true);
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  connect(this, &QPlainTextEdit::textChanged, this, &QueueComposerField::fitHeight);
  fitHeight();
}

bool QueueComposerField::offersImage(const QMimeData& data) {
  if (data.hasImage()) return true;
  return std::ranges::any_of(imageTypes, [&](const char* type) { return data.hasFormat(QString::fromLatin1(type)); });
}

void QueueComposerField::keyPressEvent(QKeyEvent* event) {
  const bool isReturn = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  // Control is tested before Shift, so Ctrl+Shift+Return counts as the queue shortcut.
  // Shift+Return alone passes both tests and reaches the base class, which breaks the line.
  if (isReturn && event->modifiers().testFlag(Qt::ControlModifier)) {
    if (onQueueShortcut) onQueueShortcut();
    return event->accept();
  }
  if (isReturn && !event->modifiers().testFlag(Qt::ShiftModifier)) {
    if (onSubmit) onSubmit();
    return event->accept();
  }
  QPlainTextEdit::keyPressEvent(event);
}

bool QueueComposerField::canInsertFromMimeData(const QMimeData* source) const {
  return (source != nullptr && offersImage(*source)) || QPlainTextEdit::canInsertFromMimeData(source);
}

void QueueComposerField::insertFromMimeData(const QMimeData* source) {
  // The image wins when the data also carries text: that text is not inserted.
  if (source != nullptr && offersImage(*source)) {
    if (onPasteImage) onPasteImage();
    return;
  }
  QPlainTextEdit::insertFromMimeData(source);
}

void QueueComposerField::setPlaceholder(const QString& text) {
  // The full text is kept, so a later resize can elide it afresh and show more of it in a wider
  // field.
  placeholder_ = text;
  setPlaceholderText(fontMetrics().elidedText(text, Qt::ElideRight, viewport()->width() - 2 * int(document()->documentMargin())));
}

void QueueComposerField::resizeEvent(QResizeEvent* event) {
  QPlainTextEdit::resizeEvent(event);
  setPlaceholder(placeholder_);
  fitHeight();
}

void QueueComposerField::fitHeight() {
  int lines = 0;
  for (QTextBlock block = document()->firstBlock(); block.isValid(); block = block.next()) {
    // Counts wrapped lines, not paragraphs; a block not yet laid out counts as one. Three
    // paragraphs with the middle one wrapped once give 1 + 2 + 1 = 4: four lines shown, no bar. A
    // fifth line keeps the height and allows the bar.
    lines += std::max(1, block.layout() != nullptr ? block.layout()->lineCount() : 1);
  }
  shown_lines_ = std::clamp(lines, 1, maximumLines);
  // The bar only once the text outgrows the four lines.
  setVerticalScrollBarPolicy(lines > maximumLines ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  const QMargins margins = contentsMargins();
  const int chrome = margins.top() + margins.bottom() + 2 * frameWidth() +
                     static_cast<int>(std::ceil(document()->documentMargin() * 2));
  setFixedHeight(fontMetrics().lineSpacing() * shown_lines_ + chrome);
}

}  // namespace vorlix::ui
