#pragma once

// A feature's content in a dialog of its own: a window-modal sheet on a
// host window, or a free window centred on screen. Its close handler runs
// exactly once however the sheet goes: its content's dismiss, the window's
// close button, or its host going. The sheets shown are kept alive here
// until the main queue's turn after they close.

#include <functional>
#include <memory>

#include <QtCore/QMetaObject>
#include <QtCore/QSize>
#include <QtCore/QString>
#include <QtWidgets/QDialog>

namespace vorlix::ui {

class ModalSheet : public std::enable_shared_from_this<ModalSheet> {
 public:
  // Makes the content, given the dismiss action of its sheet.
  using Content = std::function<std::unique_ptr<QWidget>(std::function<void()> dismiss)>;

  // Main thread only. The content gets `size`; the sheet is titled,
  // closable and not resizable.
  static std::weak_ptr<ModalSheet> present(const Content& content, QWidget* host, const QString& title, QSize size,
                                           std::function<void()> onClose);

  // Ends the sheet; nothing once it has begun to close.
  void dismiss();

  // The sheet's dialog while it is shown.
  QDialog* window() const { return window_; }

  ~ModalSheet() = default;
  ModalSheet(const ModalSheet&) = delete;
  ModalSheet& operator=(const ModalSheet&) = delete;

 private:
  ModalSheet(QWidget* host, std::function<void()> onClose);

  void windowClosing();
  void close();
  void finish();

  QDialog* window_ = nullptr;
  QWidget* host_;
  bool closing_ = false;
  std::function<void()> on_close_;
  // The dialog's closing and going, and the host's going.
  QMetaObject::Connection closing_observer_;
  QMetaObject::Connection window_observer_;
  QMetaObject::Connection host_observer_;
};

}  // namespace vorlix::ui
