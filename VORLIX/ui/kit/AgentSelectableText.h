#pragma once

// Read-only text that can be selected and copied: a wrapping one grows in
// height for the width it is given, one that does not keeps each line at its
// natural width. Links carry their address as a tool tip.

#include <string_view>

#include <QtGui/QClipboard>
#include <QtGui/QFont>
#include <QtGui/QTextCursor>
#include <QtGui/QTextDocument>
#include <QtWidgets/QWidget>

#include "ui/kit/AttributedString.h"

namespace vorlix::ui {

class AgentSelectableText : public QWidget {
 public:
  // `maxLines` 0: no limit; else the lines beyond it are cut off.
  AgentSelectableText(AttributedString attributed, bool wraps, int maxLines = 0, QWidget* parent = nullptr);

  // Inline Markdown (emphasis, code spans, links, strikethrough) in the
  // application's font of `pointSize` and `weight` and in `colour`: bold and
  // italic runs with those traits, code spans in the fixed font a point
  // smaller (9 at least) on a tinted background, links with their address.
  // Text the reader cannot take is one plain run.
  static AttributedString makeAttributedString(std::string_view text, const QColor& colour, double pointSize,
                                               QFont::Weight weight);
  // The application's font at `pointSize` and `weight`.
  static QFont systemFont(double pointSize, QFont::Weight weight = QFont::Normal);
  // The desktop's fixed-pitch font at `pointSize`.
  static QFont fixedFont(double pointSize);
  // The size of the string laid out on lines of their natural width.
  static QSizeF naturalSize(const AttributedString& attributed);

  const AttributedString& attributed() const { return attributed_; }
  bool wraps() const { return wraps_; }
  int maxLines() const { return max_lines_; }
  const QTextDocument& document() const { return document_; }

  QString selectedText() const;
  void selectAll();

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  bool hasHeightForWidth() const override { return wraps_; }
  int heightForWidth(int width) const override;

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void layOutFor(int width) const;
  int contentHeight() const;
  int positionAt(const QPoint& point) const;
  void copySelection(QClipboard::Mode mode) const;

  AttributedString attributed_;
  bool wraps_;
  int max_lines_;
  mutable QTextDocument document_;
  QTextCursor selection_;
};

}  // namespace vorlix::ui
