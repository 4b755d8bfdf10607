/*
 * Renders a message's Markdown into one line of text with format ranges, and slides a bar showing
 * it in and out of the parent's bottom edge. present() stores the message and its styled line,
 * then starts the slide; the animation's end hides the bar if no message is left by then. Cutting
 * to the width happens at paint time, from the stored line, so a resize needs no new layout state.
 * place() keeps the geometry right when the parent's size changes, also in the middle of a slide.
 */
#include "ui/surface/ChildExitedMessageBar.h"

#include <algorithm>
#include <cmath>

#include <QtGui/QFontMetricsF>
#include <QtGui/QPainter>
#include <QtGui/QTextBlock>
#include <QtGui/QTextDocument>

#include "ui/kit/KitColors.h"

namespace vorlix::ui {
namespace {

constexpr int horizontalPadding = 8;
constexpr int verticalPadding = 4;
constexpr int slideMs = 250;
constexpr double errorOpacity = 0.5;
const QString ellipsis = QStringLiteral("\u2026");

// Line breaks inside a paragraph read as spaces on one line.
QString oneLine(QString text) {
  for (const QChar separator : {QChar(QChar::LineSeparator), QChar(QChar::ParagraphSeparator), QChar(u'\n')}) {
    text.replace(separator, QChar(u' '));
  }
  return text;
}

// The layout's text as one line, however long.
QTextLine singleLine(QTextLayout& layout) {
  layout.beginLayout();
  QTextLine line = layout.createLine();
  // Wide enough that nothing wraps, so the line's natural width is that of the whole text. The
  // returned line refers to the layout and is valid only while that lives.
  line.setLineWidth(1e6);
  layout.endLayout();
  return line;
}

}  // namespace

StyledLine styledLineOf(const QString& markdown) {
  QTextDocument document;
  document.setMarkdown(markdown);
  StyledLine line;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    if (!line.text.isEmpty()) line.text += QChar(u' ');
    for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
      const QString text = oneLine(fragment.fragment().text());
      QTextCharFormat format = fragment.fragment().charFormat();
      // The bar paints every span in its own text colour.
      format.clearForeground();
      // The range starts where the text will be appended, so it is recorded first. "Press **any**
      // key" gives (0, 6), (6, 3) and (9, 4).
      line.formats.push_back({int(line.text.size()), int(text.size()), format});
      line.text += text;
    }
  }
  if (line.text.trimmed().isEmpty() && !markdown.trimmed().isEmpty()) return {oneLine(markdown), {}};
  return line;
}

ChildExitedMessageBar::ChildExitedMessageBar(QWidget* parent) : QWidget(parent), slide_(this, "geometry") {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  slide_.setDuration(slideMs);
  slide_.setEasingCurve(QEasingCurve::OutCubic);
  // A finished slide-in still has its message and stays up; a finished slide-out has none.
  QObject::connect(&slide_, &QPropertyAnimation::finished, this, [this] {
    if (!message_) hide();
  });
  hide();
}

void ChildExitedMessageBar::present(const std::optional<ChildExitedMessage>& message) {
  if (message == message_) return;
  const bool wasShown = message_.has_value();
  message_ = message;
  if (message) {
    line_ = styledLineOf(QString::fromStdString(message->text));
    setAccessibleName(QString::fromStdString(message->text));
    update();
  }
  // A new message replacing a shown one changes the text in place, without a slide.
  if (wasShown == message.has_value()) return;
  const QRect resting = restingGeometry();
  const QRect below = resting.translated(0, resting.height());
  if (message) {
    hovered_ = false;
    setGeometry(below);
    show();
    slide(below, resting);
  } else {
    // Starts from wherever the bar is now, so an interrupted slide-in turns round without a jump.
    slide(geometry(), below);
  }
}

QRect ChildExitedMessageBar::restingGeometry() const {
  const QWidget* const pane = parentWidget();
  const int width = pane != nullptr ? pane->width() : this->width();
  const int paneHeight = pane != nullptr ? pane->height() : 0;
  // With a font 17 px high the bar is 17 + 2 * 4 = 25 high, and rests at y 175 in a pane 200 high.
  const int height = sizeHint().height();
  return {0, paneHeight - height, width, height};
}

void ChildExitedMessageBar::place() {
  const QRect resting = restingGeometry();
  if (slide_.state() != QAbstractAnimation::Running) {
    if (message_) setGeometry(resting);
    return;
  }
  // The running animation would overwrite a geometry set here, so its target moves instead. A
  // slide-out keeps the target it has.
  if (message_) slide_.setEndValue(resting);
}

void ChildExitedMessageBar::slide(QRect from, QRect to) {
  slide_.stop();
  slide_.setStartValue(from);
  slide_.setEndValue(to);
  slide_.start();
}

void ChildExitedMessageBar::setHovered(bool hovered) {
  if (hovered == hovered_) return;
  hovered_ = hovered;
  update();
}

QColor ChildExitedMessageBar::background() const {
  if (message_ && message_->level == ChildExitedMessage::Level::error) {
    QColor red = DesignColor::danger();
    red.setAlphaF(float(errorOpacity));
    return red;
  }
  return palette().color(QPalette::Window);
}

QSize ChildExitedMessageBar::sizeHint() const {
  const int parentWidth = parentWidget() != nullptr ? parentWidget()->width() : 0;
  return {parentWidth, int(std::ceil(QFontMetricsF(font()).height())) + 2 * verticalPadding};
}

StyledLine ChildExitedMessageBar::fitted(double width) const {
  QTextLayout layout(line_.text, font());
  layout.setFormats(QList(line_.formats.begin(), line_.formats.end()));
  const QTextLine whole = singleLine(layout);
  if (whole.naturalTextWidth() <= width) return line_;
  const double room = width - QFontMetricsF(font()).horizontalAdvance(ellipsis);
  // This picks the cursor position nearest to the room left, which may lie just past it; the loop
  // then steps back until the text fits. With no room at all the cut is 0 and the ellipsis stands
  // alone.
  int cut = whole.xToCursor(std::max(room, 0.0), QTextLine::CursorBetweenCharacters);
  while (cut > 0 && whole.cursorToX(cut) > room) --cut;
  StyledLine shown{line_.text.left(cut) + ellipsis, {}};
  for (QTextLayout::FormatRange range : line_.formats) {
    // The ranges are in text order, so the first one at or past the cut ends the search. With a
    // cut at 8, the range (6, 3) shrinks to (6, 2); the ellipsis gets no format.
    if (range.start >= cut) break;
    range.length = std::min(range.length, cut - range.start);
    shown.formats.push_back(range);
  }
  return shown;
}

QString ChildExitedMessageBar::shownText() const { return fitted(width() - 2 * horizontalPadding).text; }

void ChildExitedMessageBar::paintEvent(QPaintEvent*) {
  if (hovered_ || !message_) return;
  QPainter painter(this);
  painter.fillRect(rect(), background());
  const StyledLine line = fitted(width() - 2 * horizontalPadding);
  QTextLayout layout(line.text, font());
  layout.setFormats(QList(line.formats.begin(), line.formats.end()));
  const QTextLine text = singleLine(layout);
  const double x = (width() - text.naturalTextWidth()) / 2;
  const double y = (height() - text.height()) / 2;
  // Colours every span, since styledLineOf() removed the foregrounds from the formats.
  painter.setPen(palette().color(QPalette::WindowText));
  layout.draw(&painter, QPointF(x, y));
}

}  // namespace vorlix::ui
