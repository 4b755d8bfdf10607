/*
 * Asks the user about a clipboard request in a dialog over the pane's window and hands the answer
 * to a delegate. The presenter resolves the window ID and opens the dialog, or answers cancel
 * itself when there is no widget to open it on. Buttons and reject() all end in answer(), which
 * lets go of the delegate as it reports, so a question is answered once. The dialog deletes itself
 * when it closes, so pointers to it are good only until then.
 */
#include "ui/terminal/ClipboardConfirmationController.h"

#include <QtGui/QFontDatabase>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>

#include <utility>

#include "platform/WindowSystem.h"
#include "ui/kit/SymbolIcon.h"

namespace vorlix::ui {
namespace {

constexpr int confirmation_sign_side = 42;
constexpr int confirmation_padding = 12;

// The length is passed along because a string_view need not end in a null character.
QString confirmationText(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// Returned without a parent; the layout it is added to gives it one, and with it an owner.
QLabel* confirmationWarningSign() {
  auto* const sign = new QLabel;
  const QPixmap pixmap = symbolIcon("exclamationmark.triangle.fill").pixmap(confirmation_sign_side, confirmation_sign_side);
  // The theme's warning icon is yellow already; without one the sign stays.
  if (pixmap.isNull()) {
    sign->setText(QStringLiteral("⚠"));
    sign->setStyleSheet(QStringLiteral("color: yellow; font-size: %1px").arg(confirmation_sign_side));
  } else {
    sign->setPixmap(pixmap);
  }
  sign->setContentsMargins(confirmation_padding, confirmation_padding, confirmation_padding, confirmation_padding);
  return sign;
}

QPlainTextEdit* confirmationContentsArea(const std::string& contents) {
  auto* const area = new QPlainTextEdit(QString::fromStdString(contents));
  area->setReadOnly(true);
  // Keeps keyboard focus off the text, so that keys such as Return are left to the dialog.
  area->setFocusPolicy(Qt::NoFocus);
  area->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  return area;
}

}  // namespace

// The contents are read through question_, as the parameter has been moved from by then. This
// needs question_ to be declared before contents_ in the class, since members are initialised in
// that order.
ClipboardConfirmationController::ClipboardConfirmationController(
    std::shared_ptr<const ClipboardConfirmation> question, std::weak_ptr<ClipboardConfirmationViewDelegate> delegate,
    QWidget& window)
    : QDialog(&window),
      question_(std::move(question)),
      delegate_(std::move(delegate)),
      contents_(confirmationContentsArea(question_->contents)) {
  const ClipboardConfirmationTexts texts = clipboardConfirmationTexts(question_->request.kind);
  setWindowTitle(confirmationText(texts.title));
  // Blocks input to the parent window only; the application's other windows stay usable.
  setWindowModality(Qt::WindowModal);
  // Nobody has to delete the dialog: done() does so through this attribute.
  setAttribute(Qt::WA_DeleteOnClose);

  auto* const column = new QVBoxLayout(this);
  auto* const header = new QHBoxLayout;
  header->addWidget(confirmationWarningSign(), 0, Qt::AlignVCenter);
  auto* const message = new QLabel(confirmationText(texts.message));
  message->setObjectName(QStringLiteral("message"));
  message->setWordWrap(true);
  message->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  message->setContentsMargins(confirmation_padding, confirmation_padding, confirmation_padding, confirmation_padding);
  header->addWidget(message, 1);
  column->addLayout(header);
  column->addWidget(contents_, 1);

  cancel_ = new QPushButton(confirmationText(texts.cancel));
  confirm_ = new QPushButton(confirmationText(texts.confirm));
  // Return presses the default button through the dialog, never the one
  // that has focus.
  cancel_->setAutoDefault(false);
  confirm_->setAutoDefault(false);
  confirm_->setDefault(true);
  connect(cancel_, &QPushButton::clicked, this, [this] { answer(ClipboardConfirmationAnswer::cancel); });
  connect(confirm_, &QPushButton::clicked, this, [this] { answer(ClipboardConfirmationAnswer::confirm); });
  auto* const buttons = new QHBoxLayout;
  // With a stretch at each end the two buttons stay centred at any width.
  buttons->addStretch();
  buttons->addWidget(cancel_);
  buttons->addWidget(confirm_);
  buttons->addStretch();
  buttons->setContentsMargins(0, 0, 0, confirmation_padding);
  column->addLayout(buttons);
  resize(560, 360);
}

// open() returns at once, without waiting for the user; the result comes through the delegate. The
// pointer returned is not the caller's to delete and dangles once the dialog has closed.
ClipboardConfirmationController* ClipboardConfirmationController::showOn(
    QWidget& window, std::shared_ptr<const ClipboardConfirmation> question,
    std::weak_ptr<ClipboardConfirmationViewDelegate> delegate) {
  auto* const controller = new ClipboardConfirmationController(std::move(question), std::move(delegate), window);
  controller->open();
  return controller;
}

// Looked up again from the request's kind, the same source the label was filled from.
QString ClipboardConfirmationController::message() const {
  return confirmationText(clipboardConfirmationTexts(question_->request.kind).message);
}

// QDialog calls this for Escape and for closing the window, so both count as a cancel and reach
// the delegate instead of just hiding the dialog.
void ClipboardConfirmationController::reject() { answer(ClipboardConfirmationAnswer::cancel); }

// The local shared_ptr keeps the delegate alive through the call. delegate_ is cleared before it,
// so that a second answer, even one given from inside confirmationAnswered(), finds no delegate
// and returns. The dialog closes last, after the request has been passed on.
void ClipboardConfirmationController::answer(ClipboardConfirmationAnswer answer) {
  const std::shared_ptr<ClipboardConfirmationViewDelegate> delegate = delegate_.lock();
  if (delegate == nullptr) return;
  delegate_.reset();
  delegate->confirmationAnswered(answer, question_->request);
  done(answer == ClipboardConfirmationAnswer::confirm ? Accepted : Rejected);
}

void QtClipboardConfirmationPresenter::present(std::shared_ptr<const ClipboardConfirmation> question, WindowId window,
                                               std::weak_ptr<ClipboardConfirmationViewDelegate> delegate) {
  // Null both when the lookup gives no window and when the window it gives is not a widget.
  auto* const shown = dynamic_cast<QWidget*>(WindowSystem::shared().window(window));
  if (shown == nullptr) {
    // Whoever asked still gets an answer, and it is the one that refuses; if the delegate is gone
    // too, there is nobody to tell.
    if (const std::shared_ptr<ClipboardConfirmationViewDelegate> answered = delegate.lock()) {
      answered->confirmationAnswered(ClipboardConfirmationAnswer::cancel, question->request);
    }
    return;
  }
  ClipboardConfirmationController::showOn(*shown, std::move(question), std::move(delegate));
}

// Looks at direct children only, so a dialog belonging to a nested widget is not reported. The
// visibility test passes over one that has closed but is not yet deleted; null means no question
// is showing.
const ClipboardConfirmationController* clipboardConfirmationOn(const QWidget& window) {
  for (const auto* const sheet :
       window.findChildren<ClipboardConfirmationController*>(Qt::FindDirectChildrenOnly)) {
    if (sheet->isVisible()) return sheet;
  }
  return nullptr;
}

}  // namespace vorlix::ui
