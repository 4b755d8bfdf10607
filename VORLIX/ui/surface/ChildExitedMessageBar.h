#pragma once

// What the pane says of its exited command, as one line along its bottom
// edge: the message's Markdown (bold and code spans) rendered, or its text
// as it is when the Markdown yields nothing to show, centred and cut with an
// ellipsis when too long. Red at half strength for an error, the window's
// colour otherwise. It slides in from the bottom and out again, takes no
// mouse events, and turns fully transparent while the pointer is over it,
// which the pane's own pointer tracking tells it. Readers hear the raw text.

#include <optional>
#include <vector>

#include <QtCore/QPropertyAnimation>
#include <QtGui/QTextLayout>
#include <QtWidgets/QWidget>

#include "bridge/ChildExitedMessage.h"

namespace vorlix::ui {

// A message's text as one line: its characters and their formats.
struct StyledLine {
  QString text;
  std::vector<QTextLayout::FormatRange> formats;
};

// `markdown` rendered, its blocks joined by spaces; the text unformatted
// when rendering loses all of it.
StyledLine styledLineOf(const QString& markdown);

class ChildExitedMessageBar final : public QWidget {
 public:
  explicit ChildExitedMessageBar(QWidget* parent);

  // Slides in with `message`; none slides it out.
  void present(const std::optional<ChildExitedMessage>& message);
  const std::optional<ChildExitedMessage>& message() const { return message_; }
  // Where the bar rests: along the parent's bottom edge, its full width.
  QRect restingGeometry() const;
  void place();
  void setHovered(bool hovered);
  bool hovered() const { return hovered_; }
  // The line as painted, ellipsis included.
  QString shownText() const;
  QColor background() const;
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  // The line cut to `width` with a trailing ellipsis.
  StyledLine fitted(double width) const;
  void slide(QRect from, QRect to);

  std::optional<ChildExitedMessage> message_;
  StyledLine line_;
  bool hovered_ = false;
  QPropertyAnimation slide_;
};

}  // namespace vorlix::ui
