#pragma once

// A top-level window of its own that tells its owner when a close is
// accepted, before it hides: the owner forgets it there.

#include <QtGui/QCloseEvent>
#include <QtWidgets/QWidget>
#include <functional>
#include <utility>

namespace vorlix::ui {

class ClosingWindow final : public QWidget {
 public:
  // `buttons`: the title bar's buttons beyond close (minimise, maximise).
  ClosingWindow(Qt::WindowFlags buttons, std::function<void()> willClose)
      : QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                             buttons),
        will_close_(std::move(willClose)) {}

 protected:
  void closeEvent(QCloseEvent* event) override {
    QWidget::closeEvent(event);
    if (event->isAccepted()) will_close_();
  }

 private:
  std::function<void()> will_close_;
};

}  // namespace vorlix::ui
