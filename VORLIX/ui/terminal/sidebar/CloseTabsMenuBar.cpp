#include "ui/terminal/sidebar/CloseTabsMenuBar.h"

#include <QtGui/QHelpEvent>
#include <QtGui/QPainter>
#include <QtGui/QResizeEvent>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <utility>

#include "ui/kit/ElidedLabel.h"
#include "ui/kit/SemanticLabel.h"

namespace vorlix::ui {
namespace {

template <typename Label>
Label* styled(Label* label, int size, QFont::Weight weight) {
  QFont font = label->font();
  font.setPixelSize(size);
  font.setWeight(weight);
  label->setFont(font);
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  return label;
}

QLabel* labelOf(const QString& text, int size, QFont::Weight weight, SemanticColor colour, QWidget* parent) {
  return styled(new SemanticLabel(text, colour, parent), size, weight);
}

}  // namespace

CloseTabsMenuBar::CloseTabsMenuBar(CloseTabsMenuBarModel model, Actions actions, QWidget* parent)
    : QToolButton(parent), model_(model), actions_(std::move(actions)), menu_(new QMenu(this)) {
  setPopupMode(QToolButton::InstantPopup);
  setMenu(menu_);
  setCursor(Qt::PointingHandCursor);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  auto* const row = new QHBoxLayout(this);
  row->setContentsMargins(10, 6, 10, 6);
  row->setSpacing(6);
  symbol_ = labelOf(QStringLiteral("⊠"), 11, QFont::Normal, SemanticColor::secondaryLabel, this);
  row->addWidget(symbol_);
  title_ = styled(new ElidedLabel(Qt::ElideRight, this), 11, QFont::Medium);
  title_->setColour(SemanticColor::secondaryLabel);
  // The count and chevron matter more: beside a count of many digits the
  // title may shrink to nothing (a least width of 0 would mean its hint's).
  title_->setMinimumSize(1, 0);
  row->addWidget(title_);
  row->addStretch(1);
  count_ = labelOf({}, 11, QFont::Medium, SemanticColor::tertiaryLabel, this);
  row->addWidget(count_);
  QLabel* const chevron = labelOf(QStringLiteral("⌄"), 9, QFont::DemiBold, SemanticColor::tertiaryLabel, this);
  row->addWidget(chevron);
  rebuild();
}

QSize CloseTabsMenuBar::sizeHint() const { return layout()->sizeHint(); }
// Short of room the symbol gives way first, so the title keeps more of
// itself.
int CloseTabsMenuBar::symbolRoom() const { return symbol_->sizeHint().width() + layout()->spacing(); }

QSize CloseTabsMenuBar::minimumSizeHint() const {
  return {layout()->minimumSize().width() - (symbol_->isHidden() ? 0 : symbolRoom()), layout()->minimumSize().height()};
}

void CloseTabsMenuBar::resizeEvent(QResizeEvent* event) {
  const int whole = layout()->sizeHint().width() + (symbol_->isHidden() ? symbolRoom() : 0);
  symbol_->setVisible(event->size().width() >= whole);
  QToolButton::resizeEvent(event);
}

bool CloseTabsMenuBar::event(QEvent* event) {
  if (event->type() != QEvent::ToolTip) return QToolButton::event(event);
  showToolTipWithWhole(static_cast<QHelpEvent&>(*event), *this, *title_);
  return true;
}

// No style sheet draws it: one would give the labels the style's palette,
// dark text on a dark sidebar.
void CloseTabsMenuBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(withAlpha(semanticColor(SemanticColor::label, palette()), 0.04));
  painter.drawRoundedRect(QRectF(rect()), 6, 6);
}

void CloseTabsMenuBar::setModel(CloseTabsMenuBarModel model) {
  model_ = model;
  rebuild();
}

void CloseTabsMenuBar::rebuild() {
  title_->setText(QString::fromStdString(model_.title()));
  count_->setText(QString::fromStdString(model_.countText()));
  setToolTip(QString::fromStdString(model_.tooltip()));
  setAccessibleName(title_->text());
  menu_->clear();
  for (const CloseTabsMenuBarModel::Entry& entry : model_.items()) {
    if (!entry.title) {
      menu_->addSeparator();
      continue;
    }
    QAction* const action = menu_->addAction(QString::fromStdString(*entry.title));
    action->setEnabled(entry.enabled);
    const std::function<void()>* const call = *entry.item == CloseTabsMenuBarModel::Item::closeInactive
                                                  ? &actions_.onCloseInactive
                                              : *entry.item == CloseTabsMenuBarModel::Item::closeAll
                                                  ? &actions_.onCloseAll
                                                  : &actions_.onChooseClose;
    connect(action, &QAction::triggered, this, [call] {
      if (*call) (*call)();
    });
  }
}

}  // namespace vorlix::ui
