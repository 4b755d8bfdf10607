#pragma once

// One line of text that, given less room than it needs, is cut where its
// mode says and shows an ellipsis there.

#include <QtWidgets/QWidget>

namespace vorlix::ui {

class ElidedLabel final : public QWidget {
 public:
  explicit ElidedLabel(Qt::TextElideMode mode, QWidget* parent = nullptr);

  void setText(const QString& text);
  const QString& text() const { return text_; }
  // The text as drawn at the present width.
  QString shownText() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Qt::TextElideMode mode_;
  QString text_;
};

}  // namespace vorlix::ui
