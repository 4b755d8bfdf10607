#include "ui/terminal/sidebar/BroadcastInputBar.h"

#include <QtGui/QHelpEvent>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>

#include "terminal/sidebar/TabListSectionText.h"
#include "ui/kit/ElidedLabel.h"
#include "ui/terminal/sidebar/SidebarSymbol.h"
#include "ui/terminal/sidebar/SidebarText.h"

namespace vorlix::ui {

namespace {

constexpr int broadcastSymbolPoints = 11;

}  // namespace

BroadcastInputBar::BroadcastInputBar(bool isOn, std::function<void()> toggle, QWidget* parent)
    : SidebarBarButton({.horizontal = 10, .vertical = 6}, parent) {
  setObjectName(QStringLiteral("broadcast-input-bar"));
  title_ = new ElidedLabel(Qt::ElideRight);
  QFont font = sidebarFont({.points = 11});
  font.setWeight(QFont::Medium);
  title_->setFont(font);
  // At the least, the ellipsis alone tells that the text is cut.
  title_->setMinimumWidth(title_->fontMetrics().horizontalAdvance(QChar(0x2026)));
  content().addWidget(title_);
  content().addStretch(1);
  setToolTip(QString::fromStdString(BroadcastBarFace::of(isOn).tooltip));
  connect(this, &QAbstractButton::clicked, this, [toggle = std::move(toggle)] {
    if (toggle) toggle();
  });
  on_ = !isOn;
  setOn(isOn);
}

void BroadcastInputBar::setOn(bool isOn) {
  if (isOn == on_) return;
  on_ = isOn;
  const BroadcastBarFace face = BroadcastBarFace::of(isOn);
  const SemanticColor foreground = face.accent ? SemanticColor::accent : SemanticColor::secondaryLabel;
  delete symbol_;
  symbol_ = sidebarSymbolLabel(face.symbol, broadcastSymbolPoints, semanticColor(foreground, palette()));
  content().insertWidget(0, symbol_);
  title_->setText(QString::fromStdString(face.text));
  title_->setColour(foreground);
  setText(title_->text());
  setAccessibleName(title_->text());
  setFill(face.accent ? SemanticColor::accent : SemanticColor::label, face.fillOpacity);
}

bool BroadcastInputBar::event(QEvent* event) {
  if (event->type() != QEvent::ToolTip) return SidebarBarButton::event(event);
  showToolTipWithWhole(static_cast<QHelpEvent&>(*event), *this, *title_);
  return true;
}

QString BroadcastInputBar::symbol() const { return symbol_->property("symbol").toString(); }
QString BroadcastInputBar::title() const { return title_->text(); }

}  // namespace vorlix::ui
