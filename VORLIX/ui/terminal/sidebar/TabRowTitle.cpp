/*
 * Paints the title itself and cuts it to the room there is at paint time, so text_ keeps the whole
 * string. The constructor sets the text once from the fallback, or again for each manifest
 * snapshot. Both ways go through setText(), while the pin is a child label that resizeEvent()
 * places.
 */
#include "ui/terminal/sidebar/TabRowTitle.h"

#include <QtGui/QPainter>
#include <QtWidgets/QLabel>

#include "terminal/sidebar/TerminalSidebarTabRowModel.h"
#include "ui/kit/KitColors.h"
#include "ui/terminal/sidebar/SidebarSymbol.h"
#include "ui/terminal/sidebar/SidebarText.h"

namespace vorlix::ui {
namespace {

constexpr double titlePoints = 13;
constexpr int pinPoints = 9;

}  // namespace

TabRowTitle::TabRowTitle(std::shared_ptr<SurfaceManifest> manifest, std::string fallback, std::string suffix,
                         bool isPinned, QWidget* parent)
    : QWidget(parent), manifest_(std::move(manifest)), fallback_(std::move(fallback)), suffix_(std::move(suffix)) {
  setObjectName(QStringLiteral("tab-row-title"));
  setFont(sidebarFont({.points = titlePoints}));
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  if (isPinned) {
    pin_ = sidebarSymbolLabel("pin.fill", pinPoints, semanticColor(SemanticColor::secondaryLabel, palette()), this);
    pin_->setObjectName(QStringLiteral("tab-row-pin"));
  }
  if (!manifest_) {
    setText(QString::fromStdString(fallback_ + suffix_));
    return;
  }
  snapshot_ = manifest_->snapshot.observe([this](const SurfaceManifestSnapshot& snapshot) {
    setText(QString::fromStdString(TerminalSidebarTabRowModel::shownTitle(snapshot.title(), fallback_) + suffix_));
  });
}

void TabRowTitle::setText(QString text) {
  // A snapshot that leaves the title as it was costs no layout pass and no repaint.
  if (text == text_) return;
  text_ = std::move(text);
  setAccessibleName(text_);
  updateGeometry();
  update();
}

QRect TabRowTitle::textRect() const {
  // With a pin the text starts at 9 + 4 = 13, else at 0. sizeHint() adds the same amount, so the
  // hinted width fits the uncut title.
  const int leading = pin_ ? pinPoints + spacing : 0;
  return rect().adjusted(leading, 0, 0, 0);
}

QSize TabRowTitle::sizeHint() const {
  const int leading = pin_ ? pinPoints + spacing : 0;
  return {leading + fontMetrics().horizontalAdvance(text_), fontMetrics().height()};
}

// Width 0 lets a layout make the row narrower than its title, which paintEvent() then cuts.
QSize TabRowTitle::minimumSizeHint() const { return {0, fontMetrics().height()}; }

void TabRowTitle::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (pin_) pin_->move(0, (height() - pinPoints) / 2);
}

void TabRowTitle::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setPen(semanticColor(SemanticColor::label, palette()));
  const QRect room = textRect();
  painter.drawText(room, Qt::AlignLeft | Qt::AlignVCenter, fontMetrics().elidedText(text_, Qt::ElideRight, room.width()));
}

}  // namespace vorlix::ui
