#pragma once

// The link under the pointer, shown in a one-line banner at the bottom-left
// corner of the view it lies along the bottom of; while the pointer is over
// that banner it moves to the bottom-right corner, out of the way. Each
// banner rounds only its corner that faces into the view.

#include <QtWidgets/QWidget>

namespace vorlix::ui {

// One banner: the text on one line, elided in the middle.
class URLBanner : public QWidget {
 public:
  URLBanner(Qt::Corner roundedCorner, QWidget* parent);

  void setText(const QString& text);
  void setMetrics(double padding, double cornerRadius);
  // Hidden banners are still there for the pointer, only not drawn.
  void setShown(bool shown);
  bool shown() const { return shown_; }
  QString shownText() const;
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Qt::Corner rounded_;
  QString text_;
  double padding_ = 0;
  double radius_ = 0;
  bool shown_ = true;
};

class URLHoverBanner : public QWidget {
 public:
  URLHoverBanner(const QString& url, double padding, double cornerRadius, QWidget* parent = nullptr);

  void setUrl(const QString& url);
  URLBanner& leading() { return *leading_; }
  URLBanner& trailing() { return *trailing_; }
  QSize sizeHint() const override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void setHoveringLeading(bool hovering);
  void place();

  URLBanner* leading_;
  URLBanner* trailing_;
};

}  // namespace vorlix::ui
