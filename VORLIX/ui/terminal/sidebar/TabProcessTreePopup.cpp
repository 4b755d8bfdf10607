/*
 * Picks a visible widget to stand beside, wraps a process tree view in a popup window and places
 * it at that widget's right edge.
 */
#include "ui/terminal/sidebar/TabProcessTreePopup.h"

#include <QtWidgets/QVBoxLayout>

#include "terminal/runtime/ProcessTreeViewModel.h"
#include "ui/terminal/ProcessTreeView.h"

namespace vorlix::ui {
namespace {

bool onAWindow(const QWidget* widget) { return widget != nullptr && widget->isVisible(); }

}  // namespace

QWidget* showProcessTreePopup(std::int32_t rootPid, QWidget* anchor, QWidget* hostContent, MainQueue& queue) {
  QWidget* const beside = onAWindow(anchor) ? anchor : hostContent != nullptr ? hostContent : anchor;
  if (!onAWindow(beside)) return nullptr;
  auto* const popup = new QWidget(beside, Qt::Popup);
  // The popup deletes itself when closed, so a caller must not use the returned pointer after
  // that.
  popup->setAttribute(Qt::WA_DeleteOnClose);
  auto* const layout = new QVBoxLayout(popup);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(new ProcessTreeView(ProcessTreeViewModel::make(rootPid, ProcessTable::system(), queue), popup));
  // The size must be settled before the move, which centres by height: 200 high beside a midpoint
  // at 300 puts the top at 200.
  popup->adjustSize();
  // Its left edge on the anchor's right one, centred on it.
  const QPoint edge = beside->mapToGlobal(QPoint(beside->width(), beside->height() / 2));
  popup->move(edge.x(), edge.y() - popup->height() / 2);
  popup->show();
  return popup;
}

}  // namespace vorlix::ui
