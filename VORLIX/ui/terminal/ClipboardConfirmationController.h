#pragma once

// The question before a program reads or writes the clipboard, or before
// an unsafe paste: a sheet on the terminal window with the request's title,
// a warning sign, its message, the text concerned in a read-only monospaced
// area that never takes focus, and two buttons: Escape presses the cancel
// one and Return the confirm one, whatever has focus. A press hands its
// answer to the delegate while it lives, which ends the sheet; with the
// delegate gone, a press does nothing.

#include <QtWidgets/QDialog>
#include <memory>

#include "terminal/ClipboardConfirmation.h"

class QPlainTextEdit;
class QPushButton;

namespace vorlix::ui {

class ClipboardConfirmationController final : public QDialog {
  Q_OBJECT

 public:
  ClipboardConfirmationController(std::shared_ptr<const ClipboardConfirmation> question,
                                  std::weak_ptr<ClipboardConfirmationViewDelegate> delegate, QWidget& window);

  // Opened window-modal on `window`; it frees itself when it closes.
  static ClipboardConfirmationController* showOn(QWidget& window, std::shared_ptr<const ClipboardConfirmation> question,
                                                 std::weak_ptr<ClipboardConfirmationViewDelegate> delegate);

  const ClipboardConfirmation& question() const { return *question_; }
  QString message() const;
  QPlainTextEdit& contentsArea() const { return *contents_; }
  QPushButton& cancelButton() const { return *cancel_; }
  QPushButton& confirmButton() const { return *confirm_; }

  // Escape, and the sheet's close, answer as the cancel button.
  void reject() override;

 private:
  void answer(ClipboardConfirmationAnswer answer);

  std::shared_ptr<const ClipboardConfirmation> question_;
  std::weak_ptr<ClipboardConfirmationViewDelegate> delegate_;
  QPlainTextEdit* contents_;
  QPushButton* cancel_;
  QPushButton* confirm_;
};

// Shows each question on its terminal window while it is installed.
class QtClipboardConfirmationPresenter final : public ClipboardConfirmationPresenter {
 public:
  QtClipboardConfirmationPresenter() { install(this); }
  ~QtClipboardConfirmationPresenter() override { install(nullptr); }
  QtClipboardConfirmationPresenter(const QtClipboardConfirmationPresenter&) = delete;
  QtClipboardConfirmationPresenter& operator=(const QtClipboardConfirmationPresenter&) = delete;

  // A question whose window is gone is answered as cancelled, so that the
  // core's request does not wait for ever.
  void present(std::shared_ptr<const ClipboardConfirmation> question, WindowId window,
               std::weak_ptr<ClipboardConfirmationViewDelegate> delegate) override;
};

// The clipboard question shown as a sheet on `window`, if any.
const ClipboardConfirmationController* clipboardConfirmationOn(const QWidget& window);

}  // namespace vorlix::ui
