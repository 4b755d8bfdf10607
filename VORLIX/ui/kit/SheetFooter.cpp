/*
 * Builds the whole row in the constructor, from left to right; afterwards the object only hands
 * out its buttons. Escape is led to the cancel button's own click, so that a caller connected to
 * that signal hears the key and the mouse alike.
 */
#include "ui/kit/SheetFooter.h"

#include <QtGui/QShortcut>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>

namespace vorlix::ui {

namespace {

// The titles are plain text: an "&" in one is no mnemonic's mark.
QString plainTitle(const QString& title) { return QString(title).replace(QLatin1Char('&'), QStringLiteral("&&")); }

}  // namespace

SheetFooter::SheetFooter(const std::optional<QString>& cancelTitle, const QString& confirmTitle, QWidget* leading,
                         QWidget* parent)
    : QWidget(parent), confirm_(new QPushButton(plainTitle(confirmTitle), this)) {
  auto* const layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  if (leading != nullptr) layout->addWidget(leading);
  layout->addStretch(1);
  if (cancelTitle) {
    cancel_ = new QPushButton(plainTitle(*cancelTitle), this);
    cancel_->setObjectName(QStringLiteral("cancel"));
    // Push buttons in a dialog are auto-default, and one with the focus would take Return from the
    // confirm button.
    cancel_->setAutoDefault(false);
    layout->addWidget(cancel_);
    // In the whole sheet, ahead of the dialog's own Escape.
    auto* const escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    // With the button disabled the shortcut still takes Escape, so the key does nothing.
    connect(escape, &QShortcut::activated, cancel_, [cancel = cancel_] {
      if (cancel->isEnabled()) cancel->click();
    });
  }
  confirm_->setObjectName(QStringLiteral("confirm"));
  confirm_->setDefault(true);
  layout->addWidget(confirm_);
}

}  // namespace vorlix::ui
