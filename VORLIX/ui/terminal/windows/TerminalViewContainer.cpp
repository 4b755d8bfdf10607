/*
 * Holds the root view edge to edge and turns the sizes its panes ask for into the size hint a
 * window reads. Both candidates include the height above the panes before they are compared.
 */
#include "ui/terminal/windows/TerminalViewContainer.h"

#include <QtWidgets/QBoxLayout>
#include <cmath>

#include "terminal/windows/TerminalViewContainerSize.h"
#include "ui/terminal/windows/TerminalView.h"

namespace vorlix::ui {

TerminalViewContainer::TerminalViewContainer(const TerminalContent& content, QWidget* parent)
    : QWidget(parent), terminal_view_(new TerminalView(content)), initial_content_size_(content.initialContentSize) {
  auto* const pinned = new QVBoxLayout(this);
  pinned->setContentsMargins(0, 0, 0, 0);
  pinned->addWidget(terminal_view_);
}

void TerminalViewContainer::setInitialContentSize(std::optional<Size> size) {
  initial_content_size_ = size;
  // Layouts cache size hints, so a new size is not read until it is announced.
  updateGeometry();
}

std::optional<Size> TerminalViewContainer::intrinsicContentSize() const {
  // The first pane's size is the panes', below what the view shows above them.
  std::optional<Size> initial = initial_content_size_;
  if (initial) initial->height += terminal_view_->heightAbovePanes();
  return containerIntrinsicSize(terminal_view_->idealSize(), initial);
}

QSize TerminalViewContainer::sizeHint() const {
  const std::optional<Size> size = intrinsicContentSize();
  if (!size) return QWidget::sizeHint();
  // Rounded up so a fraction does not cut the panes short: 600.2 becomes 601.
  return {static_cast<int>(std::ceil(size->width)), static_cast<int>(std::ceil(size->height))};
}

void TerminalViewContainer::configDidChange(const Config&, const std::optional<Rgba>&) {}

}  // namespace vorlix::ui
