/*
 * Shows a widget in a QDialog and keeps the sheet object behind it alive in a main-thread map
 * while the dialog is up. present() builds the dialog, registers the sheet and ties it to Qt's
 * signals by weak pointers. A dismiss, a finished dialog, a destroyed dialog and a destroyed host
 * lead to close(), which closing_ lets through once. close() runs the handler and leaves deleting
 * the dialog and dropping the sheet to finish(), on a later turn of the main queue.
 */
#include "ui/kit/ModalSheet.h"

#include <map>

#include <QtGui/QScreen>
#include <QtWidgets/QDialog>
#include <QtWidgets/QVBoxLayout>

#include "base/MainQueue.h"
#include "base/MainThread.h"

namespace vorlix::ui {

namespace {

// Every sheet shown and not yet finished; nothing else owns one.
std::map<const ModalSheet*, std::shared_ptr<ModalSheet>>& liveSheets() {
  static std::map<const ModalSheet*, std::shared_ptr<ModalSheet>> sheets;
  return sheets;
}

void centreOnScreen(QWidget& window) {
  const QScreen* const screen = window.screen();
  if (screen == nullptr) return;
  QRect frame(QPoint(), window.frameGeometry().size());
  frame.moveCenter(screen->availableGeometry().center());
  window.move(frame.topLeft());
}

}  // namespace

ModalSheet::ModalSheet(QWidget* host, std::function<void()> onClose) : host_(host), on_close_(std::move(onClose)) {}

std::weak_ptr<ModalSheet> ModalSheet::present(const Content& content, QWidget* host, const QString& title, QSize size,
                                              std::function<void()> onClose) {
  assertMainThread("ModalSheet::present");
  const std::shared_ptr<ModalSheet> sheet(new ModalSheet(host, std::move(onClose)));
  const std::weak_ptr<ModalSheet> weak = sheet;
  auto* const window = new QDialog(host);
  window->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  window->setWindowTitle(title);
  window->setFixedSize(size);
  auto* const layout = new QVBoxLayout(window);
  layout->setContentsMargins(0, 0, 0, 0);
  // The content holds its sheet weakly, so a dismiss action kept after the sheet has gone does
  // nothing. The layout gives the released widget to the dialog.
  layout->addWidget(content([weak] {
                      if (const std::shared_ptr<ModalSheet> shown = weak.lock()) shown->dismiss();
                    }).release());
  sheet->window_ = window;
  liveSheets().emplace(sheet.get(), sheet);

  sheet->closing_observer_ = QObject::connect(window, &QDialog::finished, [weak] {
    if (const std::shared_ptr<ModalSheet> shown = weak.lock()) shown->windowClosing();
  });
  sheet->window_observer_ = QObject::connect(window, &QObject::destroyed, [weak] {
    if (const std::shared_ptr<ModalSheet> shown = weak.lock()) {
      // Cleared first, so that finish() does not delete a dialog that is already being destroyed.
      shown->window_ = nullptr;
      shown->windowClosing();
    }
  });
  if (host != nullptr) {
    // The host's going leaves the sheet for a moment before it takes the dialog.
    sheet->host_observer_ = QObject::connect(host, &QObject::destroyed, [weak] {
      if (const std::shared_ptr<ModalSheet> shown = weak.lock()) {
        shown->host_ = nullptr;
        shown->dismiss();
      }
    });
    window->open();
  } else {
    // Shown first, so that the frame around the content is known.
    window->show();
    centreOnScreen(*window);
    window->raise();
    window->activateWindow();
  }
  return weak;
}

void ModalSheet::dismiss() {
  if (closing_) return;
  closing_ = true;
  if (window_ != nullptr) {
    // done() emits finished, which comes back into windowClosing(); closing_ is set by then, so
    // close() runs just once, below. With the host going, host_ is null and the dialog is merely
    // hidden.
    if (host_ != nullptr && window_->parentWidget() == host_) {
      window_->done(QDialog::Rejected);
    } else {
      window_->hide();
    }
  }
  close();
}

void ModalSheet::windowClosing() {
  assertMainThread("ModalSheet closing");
  if (closing_) return;
  closing_ = true;
  close();
}

// The handler runs last, once, while the dialog is still there.
void ModalSheet::close() {
  // window_observer_ stays connected, so a dialog destroyed before finish() still clears window_.
  for (QMetaObject::Connection* observer : {&closing_observer_, &host_observer_}) QObject::disconnect(*observer);
  std::function<void()> handler = std::exchange(on_close_, nullptr);
  // Deferred, since this may be running inside a signal of the dialog that finish() deletes.
  MainQueue::shared().post([sheet = weak_from_this()] {
    if (const std::shared_ptr<ModalSheet> closed = sheet.lock()) closed->finish();
  });
  if (handler) handler();
}

void ModalSheet::finish() {
  QObject::disconnect(window_observer_);
  delete std::exchange(window_, nullptr);
  // Drops the map's reference; the caller's locked pointer keeps the sheet alive until this
  // returns.
  liveSheets().erase(this);
}

}  // namespace vorlix::ui
