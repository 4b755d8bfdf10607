/*
 * Builds a centred row of warning sign and text, and opens a popover with the longer explanation
 * when the banner is clicked. `popover_` is the shared state: it is set on opening, blocks a
 * second popover while set, and is cleared when the popover is destroyed.
 */
#include "ui/terminal/windows/DebugBuildWarningView.h"

#include <nimbrel/nimbrel.h>

#include <QtGui/QMouseEvent>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>

#include "ui/kit/SymbolIcon.h"

namespace vorlix::ui {
namespace {

constexpr int text_padding = 8;
constexpr int warning_icon_side = 16;

}  // namespace

DebugBuildWarningView::DebugBuildWarningView(QWidget* parent)
    : QWidget(parent),
      text_(new QLabel(QStringLiteral("You're running a debug build of VORLIX! Performance will be degraded."))) {
  setAutoFillBackground(true);
  setBackgroundRole(QPalette::Window);
  setAccessibleName(QStringLiteral("Debug build warning"));
  setAccessibleDescription(
      QStringLiteral("Debug builds of VORLIX are very slow and you may experience performance problems. Debug "
                     "builds are only recommended during development."));
  auto* const row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  // This stretch and the one after the text share the spare width, which keeps sign and text
  // together in the middle.
  row->addStretch();
  auto* const icon = new QLabel;
  icon->setPixmap(symbolIcon("exclamationmark.triangle.fill").pixmap(warning_icon_side, warning_icon_side));
  // The theme's warning icon is yellow already; without one the sign stays.
  if (icon->pixmap().isNull()) {
    icon->setText(QStringLiteral("⚠"));
    icon->setStyleSheet(QStringLiteral("color: yellow"));
  }
  row->addWidget(icon);
  text_->setContentsMargins(text_padding, text_padding, text_padding, text_padding);
  row->addWidget(text_);
  row->addStretch();
}

// The popover is a child and would be deleted by the base class anyway, but only after this
// class's members are gone, and its `destroyed` handler writes to `popover_`.
DebugBuildWarningView::~DebugBuildWarningView() { delete popover_; }

bool DebugBuildWarningView::shownFor(std::int32_t buildMode) {
  return buildMode == NIMBREL_BUILD_MODE_DEBUG || buildMode == NIMBREL_BUILD_MODE_RELEASE_SAFE;
}

void DebugBuildWarningView::mouseReleaseEvent(QMouseEvent* event) {
  // The release goes to the widget that was pressed, even when the pointer has left it, so a press
  // dragged off the banner opens nothing.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) showPopover();
  QWidget::mouseReleaseEvent(event);
}

void DebugBuildWarningView::showPopover() {
  if (popover_ != nullptr) return;
  popover_ = new QLabel(
      QStringLiteral("Debug builds of VORLIX are very slow and you may experience\nperformance problems. Debug "
                     "builds are only recommended during\ndevelopment."),
      this, Qt::Popup);
  // A popup closes by itself on a click outside it. Closing then deletes it, and the handler below
  // makes room for the next one.
  popover_->setAttribute(Qt::WA_DeleteOnClose);
  connect(popover_, &QObject::destroyed, this, [this] { popover_ = nullptr; });
  popover_->setContentsMargins(text_padding, text_padding, text_padding, text_padding);
  // The size must be settled before the move, which centres by width: with a text 400 wide and a
  // popover 300 wide, it starts 200 - 150 = 50 right of the text's left edge.
  popover_->adjustSize();
  // Under the text, centred on it.
  const QPoint anchor = text_->mapToGlobal(QPoint(text_->width() / 2, text_->height()));
  popover_->move(anchor.x() - popover_->width() / 2, anchor.y());
  popover_->show();
}

}  // namespace vorlix::ui
