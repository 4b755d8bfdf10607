/*
 * Builds the popup that explains read-only mode and offers a button to leave it. The button and
 * the Return and Enter keys all lead to disable(), which calls the callback and then closes the
 * window. Closing also deletes the widget, so a holder of a pointer to it has to watch for its
 * destruction.
 */
#include "ui/surface/ReadonlyPopoverView.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>
#include <utility>

#include "ui/kit/KitColors.h"

namespace vorlix::ui {
namespace {

constexpr int popover_width = 280;

// Returns the label it was given, as tinted() does, so that the constructor can nest the calls
// around a new label.
QLabel* popoverFont(QLabel* label, double points, QFont::Weight weight = QFont::Normal) {
  QFont font = label->font();
  font.setPointSizeF(points);
  font.setWeight(weight);
  label->setFont(font);
  return label;
}

QLabel* tinted(QLabel* label, const QColor& colour) {
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, colour);
  label->setPalette(palette);
  return label;
}

}  // namespace

// Qt::Popup makes this a window of its own that closes on a press outside it, while the parent
// still owns it.
ReadonlyPopoverView::ReadonlyPopoverView(std::function<void()> onDisable, QWidget* parent)
    : QWidget(parent, Qt::Popup), on_disable_(std::move(onDisable)), disable_(new QPushButton(QStringLiteral("Disable"))) {
  setAttribute(Qt::WA_DeleteOnClose);
  auto* const heading = new QHBoxLayout;
  heading->setSpacing(8);
  heading->addWidget(tinted(popoverFont(new QLabel(QString::fromUtf8("👁")), 13), DesignColor::warning()));
  heading->addWidget(popoverFont(new QLabel(QStringLiteral("Read-Only Mode")), 13, QFont::DemiBold));
  heading->addStretch();
  auto* const explanation = popoverFont(new QLabel(QStringLiteral("This terminal is in read-only mode. You can still view, select, and "
                                             "scroll through the content, but no input events will be sent to the "
                                             "running application.")),
                                  11);
  explanation->setWordWrap(true);
  tinted(explanation, semanticColor(SemanticColor::secondaryLabel, palette()));
  auto* const texts = new QVBoxLayout;
  texts->setSpacing(8);
  texts->addLayout(heading);
  texts->addWidget(explanation);
  disable_->setDefault(true);
  connect(disable_, &QPushButton::clicked, this, [this] { disable(); });
  auto* const buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(disable_);
  auto* const column = new QVBoxLayout(this);
  column->setContentsMargins(16, 16, 16, 16);
  column->setSpacing(16);
  column->addLayout(texts);
  column->addLayout(buttons);
  setFixedWidth(popover_width);
  // The wrapped text's height depends on the width, so this has to come after the content, the
  // margins and the fixed width are set.
  setFixedHeight(heightForWidth(popover_width));
}

// A default button answers Return only inside a QDialog, and this is a plain QWidget, so the keys
// are handled here. Other keys go to the base class, which closes a popup on Escape.
void ReadonlyPopoverView::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    disable();
    return;
  }
  QWidget::keyPressEvent(event);
}

void ReadonlyPopoverView::disable() {
  // Calling an empty std::function would throw, hence the test. If the callback hides the badge,
  // the badge closes this popup at once; deletion waits for the event loop, so the close() below
  // still has a live object.
  if (on_disable_) on_disable_();
  close();
}

}  // namespace vorlix::ui
